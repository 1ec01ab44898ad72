#include "game/frontend/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontCache.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

RectTransform* AddRect(GameObject* o, Anchor anchor, Vec2 position, Vec2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->Place(anchor, position, size);
    return rt;
}

GameObject* Child(GameObject* parent, std::string name) {
    SKY_ASSERT(parent != nullptr, "UI element without a parent");
    return parent->world().CreateObject(std::move(name), parent);
}

}  // namespace

GameObject* Widgets::MakeCanvas(World& world, std::string name, int sortOrder) {
    GameObject* o = world.CreateObject(std::move(name));
    o->AddComponent<Canvas>()->sortOrder = sortOrder;
    o->AddComponent<RectTransform>()->Place(Anchor::Stretch, {0, 0}, {0, 0});
    return o;
}

RectTransform* Widgets::MakeRect(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size) {
    return AddRect(Child(parent, std::move(name)), anchor, position, size);
}

Image* Widgets::MakeImage(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                          SpritePtr sprite, Vec4 color) {
    GameObject* o = Child(parent, std::move(name));
    AddRect(o, anchor, position, size);
    auto* img = o->AddComponent<Image>();
    // Has to come before the next line, which moves the sprite away and leaves nothing to test for
    // a border.
    if (sprite && sprite->HasBorder()) img->type = Image::Type::Sliced;
    img->SetSprite(std::move(sprite));
    img->SetColor(color);
    return img;
}

Image* Widgets::MakeBackdrop(GameObject* parent, std::string name, SpritePtr sprite, Vec4 color) {
    Image* backdrop = MakeImage(parent, std::move(name), Anchor::Stretch, {0, 0}, {0, 0}, std::move(sprite), color);
    backdrop->gameObject().GetComponent<engine::ui::RectTransform>()->coversWindow = true;
    return backdrop;
}

Image* Widgets::MakeDim(GameObject* parent, std::string name, Vec4 color) {
    Image* dim = MakeImage(parent, std::move(name), Anchor::Stretch, {0, 0}, {0, 0}, nullptr, color);
    dim->gameObject().GetComponent<engine::ui::RectTransform>()->coversWindow = true;
    dim->raycastTarget = true;
    return dim;
}

Image* Widgets::MakePanel(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size, SpritePtr face,
                          bool shadow) {
    if (!face) face = Theme::LightPanel();
    Image* panel = MakeImage(parent, std::move(name), anchor, position, size, std::move(face));
    if (shadow) {
        const float b = Theme::kShadowBlur;
        Image* s = MakeImage(&panel->gameObject(), "Shadow", Anchor::Stretch, {0, 0}, {0, 0}, Theme::PanelShadow());
        // Negative insets grow the rect beyond the panel. With b = 14 they are -14 left, -8 top,
        // -14 right and -20 bottom, so the shadow reaches 8 units above and 20 below, as if it had
        // dropped by 6.
        s->gameObject().GetComponent<RectTransform>()->Fill({-b, -b + 6, -b, -b - 6});
        s->raycastTarget = false;
        // A child draws over its parent, so the panel's face moves to a sibling-like child above the shadow.
        Image* face2 = MakeImage(&panel->gameObject(), "Face", Anchor::Stretch, {0, 0}, {0, 0}, panel->GetSprite());
        face2->raycastTarget = false;
        // Must follow the creation of Face, which takes its sprite from the panel. With a shadow
        // the returned Image is a bare hit area, so a later change of look belongs on the child
        // Face.
        panel->SetSprite(nullptr);
        panel->SetColor(Vec4(0));  // still catches hits, draws nothing
    }
    return panel;
}

Text* Widgets::MakeLabel(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                         engine::i18n::Message text, const TextStyle& style) {
    GameObject* o = Child(parent, std::move(name));
    AddRect(o, anchor, position, size);
    auto* t = o->AddComponent<Text>();
    t->SetStyle(style);
    t->SetText(std::move(text));
    return t;
}

Image* Widgets::MakeIcon(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size, Icon icon,
                         Vec4 tint) {
    Image* img = MakeImage(parent, std::move(name), anchor, position, size, Theme::IconSprite(icon), tint);
    img->preserveAspect = true;
    // A press on the icon then reaches the button behind it.
    img->raycastTarget = false;
    return img;
}

Button* Widgets::MakeButton(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                            engine::i18n::Message caption, ButtonColor color, std::optional<Icon> icon, bool round) {
    Image* face = MakeImage(parent, std::move(name), anchor, position, size,
                            round ? Theme::RoundFace(color) : Theme::ButtonFace(color));
    GameObject* o = &face->gameObject();
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = face;
    const float lip = 6;  // the face's lip: content sits on the raised part
    if (icon && caption.Empty()) {
        const float side = std::min(size.x, size.y - lip) * 0.62f;
        MakeIcon(o, "Icon", Anchor::Center, {0, lip * 0.5f}, {side, side}, *icon,
                 color == ButtonColor::White ? ShapeArt::Hex(0x2B3A55) : Vec4(1));
    } else if (icon) {
        // Icon and caption centred together as one group; a caption too long for the button shrinks.
        const float side = (size.y - lip) * 0.56f, gap = size.y * 0.12f;
        TextStyle style = Theme::ButtonText(color, (size.y - lip) * 0.4f);
        style.align = TextAlign::MiddleLeft;
        const int px = std::max(1, int(std::lround(style.fontSize)));
        const float textW = FontCache::Instance().Measure(caption.Resolve(), px, style.bold).x;
        const float room = size.x - 2 * 14 - side - gap;
        const float groupW = side + gap + std::min(textW, room);
        const float left = (size.x - groupW) * 0.5f;
        MakeIcon(o, "Icon", Anchor::Left, {left, lip * 0.5f}, {side, side}, *icon);
        MakeLabel(o, "Text", Anchor::Stretch, {0, 0}, {0, 0}, std::move(caption), style)
            ->gameObject()
            .GetComponent<RectTransform>()
            ->Fill({left + side + gap, 0, 14, lip});
    } else {
        MakeLabel(o, "Text", Anchor::Stretch, {0, 0}, {0, 0}, std::move(caption),
                  Theme::ButtonText(color, (size.y - lip) * 0.42f))
            ->gameObject()
            .GetComponent<RectTransform>()
            ->Fill({12, 0, 12, lip});
    }
    return button;
}

Image* Widgets::MakeBar(GameObject* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size, float amount,
                        ButtonColor color) {
    Image* track = MakeImage(parent, std::move(name), anchor, position, size, Theme::BarTrack());
    track->raycastTarget = false;
    Image* fill = MakeImage(&track->gameObject(), "Fill", Anchor::Stretch, {0, 0}, {0, 0}, Theme::BarFill(color));
    fill->gameObject().GetComponent<RectTransform>()->Fill({3, 3, 3, 3});
    // Replaces the type MakeImage picks for a bordered sprite, so it has to be set after that
    // call.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::HorizontalSliced;
    fill->SetFillAmount(amount);
    fill->raycastTarget = false;
    return fill;
}

}  // namespace game
