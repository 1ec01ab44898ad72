#pragma once
// The game's look in one place: the palette and the shared sprites of panels, buttons and shadows.
// Sprites are made on first use and shared, so a hundred buttons cost one texture per colour.
#include "engine/ui/ShapeArt.h"
#include "engine/ui/Text.h"

namespace engine::ui {

enum class ButtonColor { Green, Blue, Orange, Red, Purple, Yellow, Grey, White };

class Theme {
public:
    static Vec4 BaseColor(ButtonColor color);
    // A chunky glossy face with a darker lip, for Image::Type::Sliced.
    static const SpritePtr& ButtonFace(ButtonColor color);
    // A round face (use a square rect).
    static const SpritePtr& RoundFace(ButtonColor color);
    // A light card with a soft blue edge, and a dark translucent one for overlays.
    static const SpritePtr& LightPanel();
    static const SpritePtr& DarkPanel();
    // The header ribbon of a popup.
    static const SpritePtr& HeaderFace();
    // A soft shadow for panels of radius 22 (grow the rect by ShadowBlur on each side).
    static const SpritePtr& PanelShadow();
    static constexpr float kShadowBlur = 14;
    // A rounded track and fill for bars.
    static const SpritePtr& BarTrack();
    static const SpritePtr& BarFill(ButtonColor color);
    static const SpritePtr& IconSprite(Icon icon);

    // Text styles: a bold white caption with a darker outline of the button's hue, a title, body text.
    static TextStyle ButtonText(ButtonColor color, float size = 30);
    static TextStyle Title(float size = 44);
    static TextStyle Body(float size = 26, Vec4 color = ShapeArt::Hex(0x2B3A55));

    // Releases the shared sprites (tests, and before the renderer goes away).
    static void Clear();
};

}  // namespace engine::ui
