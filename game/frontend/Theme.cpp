#include "game/frontend/Theme.h"

#include <map>

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

struct Cache {
    std::map<int, SpritePtr> faces, rounds, fills, icons;
    SpritePtr light, dark, header, shadow, track, solidPlate, solidTrack;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

PanelStyle ButtonStyle(Vec4 base, float radius) {
    PanelStyle s;
    s.radius = radius;
    s.top = ShapeArt::Shade(base, 0.22f);
    s.bottom = ShapeArt::Shade(base, -0.06f);
    s.lip = 6;
    s.lipColor = ShapeArt::Shade(base, -0.38f);
    s.outlineWidth = 2;
    // Takes the hue from the shaded colour but sets its own opacity of 0.9, whatever the base has.
    s.outlineColor = Vec4(Vec3(ShapeArt::Shade(base, -0.55f)), 0.9f);
    s.gloss = 0.2f;
    s.highlight = 0.6f;
    return s;
}

}  // namespace

Vec4 Theme::BaseColor(ButtonColor c) {
    switch (c) {
        case ButtonColor::Green: return ShapeArt::Hex(0x3CC93F);
        case ButtonColor::Blue: return ShapeArt::Hex(0x2F8BF0);
        case ButtonColor::Orange: return ShapeArt::Hex(0xFF8A1F);
        case ButtonColor::Red: return ShapeArt::Hex(0xF0443A);
        case ButtonColor::Purple: return ShapeArt::Hex(0x9A55E8);
        case ButtonColor::Yellow: return ShapeArt::Hex(0xFFC21A);
        case ButtonColor::Grey: return ShapeArt::Hex(0x8C97A8);
        case ButtonColor::White: return ShapeArt::Hex(0xF4F7FB);
    }
    // Reached only by a value outside the enum; it gives opaque white.
    return Vec4(1);
}

const SpritePtr& Theme::ButtonFace(ButtonColor c) {
    SpritePtr& s = TheCache().faces[int(c)];
    if (!s) s = ShapeArt::Panel(ButtonStyle(BaseColor(c), 18));
    return s;
}

const SpritePtr& Theme::RoundFace(ButtonColor c) {
    SpritePtr& s = TheCache().rounds[int(c)];
    if (!s) {
        PanelStyle st = ButtonStyle(BaseColor(c), 44);
        st.lip = 5;
        s = ShapeArt::Panel(st);
    }
    return s;
}

const SpritePtr& Theme::LightPanel() {
    SpritePtr& s = TheCache().light;
    if (!s) {
        PanelStyle st;
        st.radius = 22;
        st.top = ShapeArt::Hex(0xFFFFFF);
        st.bottom = ShapeArt::Hex(0xDCE8F7);
        st.outlineWidth = 3;
        st.outlineColor = ShapeArt::Hex(0x7FA6D6, 0.9f);
        st.gloss = 0.0f;
        st.highlight = 0.0f;
        s = ShapeArt::Panel(st);
    }
    return s;
}

const SpritePtr& Theme::DarkPanel() {
    SpritePtr& s = TheCache().dark;
    if (!s) {
        PanelStyle st;
        st.radius = 22;
        st.top = ShapeArt::Hex(0x1E2C4D, 0.88f);
        st.bottom = ShapeArt::Hex(0x121B33, 0.92f);
        st.outlineWidth = 2;
        st.outlineColor = Vec4(1, 1, 1, 0.18f);
        st.gloss = 0.05f;
        st.highlight = 0.25f;
        s = ShapeArt::Panel(st);
    }
    return s;
}

const SpritePtr& Theme::SolidPlate() {
    SpritePtr& s = TheCache().solidPlate;
    if (!s) {
        PanelStyle st;
        st.radius = 22;
        st.top = st.bottom = ShapeArt::Hex(kSolidPlateHex);
        st.outlineWidth = 3;
        st.outlineColor = Vec4(1);
        st.gloss = 0;
        st.highlight = 0;
        s = ShapeArt::Panel(st);
    }
    return s;
}

const SpritePtr& Theme::SolidTrack() {
    SpritePtr& s = TheCache().solidTrack;
    if (!s) {
        PanelStyle st;
        st.radius = 12;
        st.top = st.bottom = ShapeArt::Hex(kSolidPlateHex);
        st.outlineWidth = 2.5f;
        st.outlineColor = Vec4(1);
        st.gloss = 0;
        st.highlight = 0;
        s = ShapeArt::Panel(st);
    }
    return s;
}

const SpritePtr& Theme::HeaderFace() {
    SpritePtr& s = TheCache().header;
    if (!s) {
        // The same blue as ButtonColor::Blue, written out here, so a change in BaseColor does not
        // reach the header.
        PanelStyle st = ButtonStyle(ShapeArt::Hex(0x2F8BF0), 20);
        st.lip = 5;
        s = ShapeArt::Panel(st);
    }
    return s;
}

const SpritePtr& Theme::PanelShadow() {
    SpritePtr& s = TheCache().shadow;
    // The radius must match the 22 of LightPanel and DarkPanel, and the blur is the constant by
    // which Widgets::MakePanel grows the shadow's rect.
    if (!s) s = ShapeArt::Shadow(22, kShadowBlur, 0.4f);
    return s;
}

const SpritePtr& Theme::BarTrack() {
    SpritePtr& s = TheCache().track;
    if (!s) {
        PanelStyle st;
        st.radius = 12;
        // Dark and nearly solid, so every fill colour stands well clear of the empty part whatever is
        // behind the bar, also to eyes that do not tell the fill's hue.
        st.top = ShapeArt::Hex(0x141D33, 0.92f);
        st.bottom = ShapeArt::Hex(0x22304F, 0.9f);
        st.outlineWidth = 1.5f;
        st.outlineColor = Vec4(0, 0, 0, 0.25f);
        st.gloss = 0;
        st.highlight = 0;
        s = ShapeArt::Panel(st);
    }
    return s;
}

const SpritePtr& Theme::BarFill(ButtonColor c) {
    SpritePtr& s = TheCache().fills[int(c)];
    if (!s) {
        const Vec4 base = BaseColor(c);
        PanelStyle st;
        st.radius = 12;
        st.top = ShapeArt::Shade(base, 0.3f);
        st.bottom = ShapeArt::Shade(base, -0.1f);
        st.outlineWidth = 1.5f;
        st.outlineColor = Vec4(Vec3(ShapeArt::Shade(base, -0.5f)), 0.8f);
        st.gloss = 0.25f;
        st.highlight = 0.5f;
        s = ShapeArt::Panel(st);
    }
    return s;
}

const SpritePtr& Theme::IconSprite(Icon icon) {
    SpritePtr& s = TheCache().icons[int(icon)];
    // One size and no colour serve every use, so the icon alone is the key; Widgets::MakeIcon sets
    // size and tint.
    if (!s) s = GameIcons::Make(icon, 64);
    return s;
}

TextStyle Theme::ButtonText(ButtonColor c, float size) {
    TextStyle t;
    t.fontSize = size;
    t.bold = true;
    // White letters would vanish on the white face, so that one gets dark blue text and, below, no
    // outline.
    t.color = c == ButtonColor::White ? ShapeArt::Hex(0x2B3A55) : Vec4(1);
    t.outlineWidth = c == ButtonColor::White ? 0 : 2;
    t.outlineColor = Vec4(Vec3(ShapeArt::Shade(BaseColor(c), -0.6f)), 0.85f);
    t.shadowOffset = {0, -2.5f};
    t.shadowColor = {0, 0, 0, 0.3f};
    t.bestFit = true;  // a long caption shrinks rather than spilling over the icon
    return t;
}

TextStyle Theme::Title(float size) {
    TextStyle t;
    t.fontSize = size;
    t.bold = true;
    t.color = Vec4(1);
    t.outlineWidth = 3;
    t.outlineColor = ShapeArt::Hex(0x173A78, 0.95f);
    t.shadowOffset = {0, -4};
    t.shadowColor = {0, 0, 0, 0.35f};
    // A title longer than its ribbon (a long translation) shrinks to fit rather than running over it.
    t.bestFit = true;
    return t;
}

TextStyle Theme::Body(float size, Vec4 color) {
    TextStyle t;
    t.fontSize = size;
    t.color = color;
    t.wrap = true;
    return t;
}

// A reference kept from a map getter dangles after this, and one to a single sprite turns null;
// keep a copy of the SpritePtr instead.
void Theme::Clear() { TheCache() = Cache{}; }

}  // namespace game
