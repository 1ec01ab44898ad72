#pragma once
// The game's look in one place: the palette and the shared sprites of panels, buttons and shadows.
// Sprites are made on first use and shared, so a hundred buttons cost one texture per colour.
#include <cstdint>

#include "engine/ui/ShapeArt.h"
#include "engine/ui/Text.h"
#include "game/frontend/Color32.h"
#include "game/frontend/GameIcons.h"

namespace game {

enum class ButtonColor { Green, Blue, Orange, Red, Purple, Yellow, Grey, White };

class Theme {
public:
    static engine::Vec4 BaseColor(ButtonColor color);
    // The tint of a locked level's button: much darker than an open one (beside its padlock and its
    // word), so the two stand apart by brightness, not only by hue.
    static constexpr Color32 kLockedTint{108, 112, 128, 255};
    // A chunky glossy face with a darker lip, for Image::Type::Sliced.
    static const engine::ui::SpritePtr& ButtonFace(ButtonColor color);
    // A round face (use a square rect).
    static const engine::ui::SpritePtr& RoundFace(ButtonColor color);
    // A light card with a soft blue edge, and a dark translucent one for overlays.
    static const engine::ui::SpritePtr& LightPanel();
    static const engine::ui::SpritePtr& DarkPanel();
    // The high-contrast HUD's faces: an opaque near-black plate with a white edge, and a bar track
    // like it.
    static const engine::ui::SpritePtr& SolidPlate();
    static const engine::ui::SpritePtr& SolidTrack();
    static constexpr uint32_t kSolidPlateHex = 0x0A0F1E;
    // The header ribbon of a popup.
    static const engine::ui::SpritePtr& HeaderFace();
    // A soft shadow for panels of radius 22 (grow the rect by ShadowBlur on each side).
    static const engine::ui::SpritePtr& PanelShadow();
    static constexpr float kShadowBlur = 14;
    // A rounded track and fill for bars.
    static const engine::ui::SpritePtr& BarTrack();
    static const engine::ui::SpritePtr& BarFill(ButtonColor color);
    static const engine::ui::SpritePtr& IconSprite(Icon icon);

    // Text styles: a bold white caption with a darker outline of the button's hue, a title, body text.
    static engine::ui::TextStyle ButtonText(ButtonColor color, float size = 30);
    static engine::ui::TextStyle Title(float size = 44);
    static engine::ui::TextStyle Body(float size = 26, engine::Vec4 color = engine::ui::ShapeArt::Hex(0x2B3A55));

    // Releases the shared sprites (tests, and before the renderer goes away).
    static void Clear();
};

}  // namespace game
