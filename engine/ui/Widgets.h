#pragma once
// Builders for the usual pieces of a screen, so a scene builder reads like a description of it:
//
//   GameObject* canvas = Widgets::MakeCanvas(world, "MenuCanvas");
//   Image* panel = Widgets::MakePanel(canvas, "SettingsPanel", Anchor::Center, {0, 0}, {640, 420});
//   Widgets::MakeLabel(panel->gameObject(), "Title", Anchor::Top, {0, -30}, {560, 60}, "SETTINGS", Theme::Title());
//   Button* ok = Widgets::MakeButton(panel->gameObject(), "Ok", Anchor::Bottom, {0, 40}, {260, 86}, "OK");
//   ok->onClick.AddListener(settings, &Settings::CloseClicked);
//
// Positions and sizes are canvas units; see RectTransform for the anchors.
#include <optional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Widgets {
public:
    // A root object with a Canvas (1280 × 720 reference, matching the height) and a RectTransform.
    static GameObject* MakeCanvas(World& world, std::string name, int sortOrder = 0);
    // An empty element (a group to lay children out in).
    static RectTransform* MakeRect(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size);
    // An image; with a sprite that has a border it is sliced.
    static Image* MakeImage(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                            SpritePtr sprite = nullptr, Vec4 color = Vec4(1));
    // A card with a soft shadow behind it (the shadow is a child named "Shadow" drawn first).
    static Image* MakePanel(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                            SpritePtr face = nullptr, bool shadow = true);
    static Text* MakeLabel(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                           std::string text, const TextStyle& style = TextStyle());
    // A glossy button with a caption (child "Text") and/or an icon (child "Icon"). An empty caption and
    // an icon make an icon button; a square size with `round` a round one.
    static Button* MakeButton(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                              std::string caption, ButtonColor color = ButtonColor::Green,
                              std::optional<Icon> icon = std::nullopt, bool round = false);
    static Image* MakeIcon(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size, Icon icon,
                           Vec4 tint = Vec4(1));
    // A rounded bar: a track with a filled child "Fill" (Image::FillMethod::HorizontalSliced) that is returned.
    static Image* MakeBar(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                          float amount = 1, ButtonColor color = ButtonColor::Green);
};

}  // namespace engine::ui
