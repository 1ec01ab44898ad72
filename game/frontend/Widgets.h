#pragma once
// Builders for the usual pieces of a screen, so a scene builder reads like a description of it:
//
//   GameObject* canvas = Widgets::MakeCanvas(world, "MenuCanvas");
//   Image* panel = Widgets::MakePanel(canvas, "SettingsPanel", Anchor::Center, {0, 0}, {640, 420});
//   Widgets::MakeLabel(panel->gameObject(), "Title", Anchor::Top, {0, -30}, {560, 60}, Tr("SETTINGS"), Theme::Title());
//   Button* ok = Widgets::MakeButton(panel->gameObject(), "Ok", Anchor::Bottom, {0, 40}, {260, 86}, Tr("OK"));
//   ok->onClick.AddListener(settings, &Settings::CloseClicked);
//
// Positions and sizes are canvas units; see RectTransform for the anchors.
#include <optional>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/GameIcons.h"
#include "game/frontend/Theme.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace game {

// The texts of the game's screens go through these (engine/i18n/Message.h).
using engine::i18n::Message;
using engine::i18n::Tr;
using engine::i18n::TrC;
using engine::i18n::TrDynamic;
using engine::i18n::TrN;

class Widgets {
public:
    // A root object with a Canvas (1280 × 720 reference, matching the height) and a RectTransform.
    static engine::GameObject* MakeCanvas(engine::World& world, std::string name, int sortOrder = 0);
    // An empty element (a group to lay children out in).
    static engine::ui::RectTransform* MakeRect(engine::GameObject* parent, std::string name, engine::ui::Anchor anchor,
                                               engine::Vec2 position, engine::Vec2 size);
    // An image; with a sprite that has a border it is sliced.
    static engine::ui::Image* MakeImage(engine::GameObject* parent, std::string name, engine::ui::Anchor anchor,
                                        engine::Vec2 position, engine::Vec2 size,
                                        engine::ui::SpritePtr sprite = nullptr, engine::Vec4 color = engine::Vec4(1));
    // A page's background: over the whole window, display cut-outs' strips included, as the 3D view
    // behind the level's pages is.
    static engine::ui::Image* MakeBackdrop(engine::GameObject* parent, std::string name,
                                           engine::ui::SpritePtr sprite = nullptr,
                                           engine::Vec4 color = engine::Vec4(1));
    // The dimming under a popup: over the whole window, display cut-outs' strips included, catching
    // every press so the screen behind stays still.
    static engine::ui::Image* MakeDim(engine::GameObject* parent, std::string name, engine::Vec4 color);
    // A card with a soft shadow behind it (the shadow is a child named "Shadow" drawn first).
    static engine::ui::Image* MakePanel(engine::GameObject* parent, std::string name, engine::ui::Anchor anchor,
                                        engine::Vec2 position, engine::Vec2 size, engine::ui::SpritePtr face = nullptr,
                                        bool shadow = true);
    static engine::ui::Text* MakeLabel(engine::GameObject* parent, std::string name, engine::ui::Anchor anchor,
                                       engine::Vec2 position, engine::Vec2 size, engine::i18n::Message text,
                                       const engine::ui::TextStyle& style = engine::ui::TextStyle());
    // A glossy button with a caption (child "Text") and/or an icon (child "Icon"). An empty caption and
    // an icon make an icon button; a square size with `round` a round one.
    static engine::ui::Button* MakeButton(engine::GameObject* parent, std::string name, engine::ui::Anchor anchor,
                                          engine::Vec2 position, engine::Vec2 size, engine::i18n::Message caption,
                                          ButtonColor color = ButtonColor::Green,
                                          std::optional<Icon> icon = std::nullopt, bool round = false);
    static engine::ui::Image* MakeIcon(engine::GameObject* parent, std::string name, engine::ui::Anchor anchor,
                                       engine::Vec2 position, engine::Vec2 size, Icon icon,
                                       engine::Vec4 tint = engine::Vec4(1));
    // A rounded bar: a track with a filled child "Fill" (Image::FillMethod::HorizontalSliced) that is returned.
    static engine::ui::Image* MakeBar(engine::GameObject* parent, std::string name, engine::ui::Anchor anchor,
                                      engine::Vec2 position, engine::Vec2 size, float amount = 1,
                                      ButtonColor color = ButtonColor::Green);
};

}  // namespace game
