/*
 * Place and Fill write the anchor, pivot and offset fields, while the resulting sizes and rects
 * come from UiSystem's layout. The getters request that layout before they return the cached
 * results, and SetSize does so before it reads the parent's size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

RectTransform& RectTransform::Place(Anchor anchor, Vec2 position, Vec2 size) {
    Vec2 a{0.5f};
    switch (anchor) {
        case Anchor::TopLeft: a = {0, 1}; break;
        case Anchor::Top: a = {0.5f, 1}; break;
        case Anchor::TopRight: a = {1, 1}; break;
        case Anchor::Left: a = {0, 0.5f}; break;
        case Anchor::Center: a = {0.5f, 0.5f}; break;
        case Anchor::Right: a = {1, 0.5f}; break;
        case Anchor::BottomLeft: a = {0, 0}; break;
        case Anchor::Bottom: a = {0.5f, 0}; break;
        case Anchor::BottomRight: a = {1, 0}; break;
        case Anchor::Stretch:
            anchorMin = {0, 0}, anchorMax = {1, 1}, pivot = {0.5f, 0.5f};
            anchoredPosition = position, sizeDelta = {0, 0};
            return *this;
        case Anchor::StretchTop:
            anchorMin = {0, 1}, anchorMax = {1, 1}, pivot = {0.5f, 1};
            anchoredPosition = position, sizeDelta = {0, size.y};
            return *this;
        case Anchor::StretchBottom:
            anchorMin = {0, 0}, anchorMax = {1, 0}, pivot = {0.5f, 0};
            anchoredPosition = position, sizeDelta = {0, size.y};
            return *this;
        case Anchor::StretchLeft:
            anchorMin = {0, 0}, anchorMax = {0, 1}, pivot = {0, 0.5f};
            anchoredPosition = position, sizeDelta = {size.x, 0};
            return *this;
        case Anchor::StretchRight:
            anchorMin = {1, 0}, anchorMax = {1, 1}, pivot = {1, 0.5f};
            anchoredPosition = position, sizeDelta = {size.x, 0};
            return *this;
    }
    // With both anchors on one point the anchored span is zero, so sizeDelta is the size itself.
    // The pivot matches too: TopRight at (-10, -10) leaves a 10 unit gap to both edges.
    anchorMin = anchorMax = pivot = a;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

RectTransform& RectTransform::Fill(Vec4 m) {
    anchorMin = {0, 0}, anchorMax = {1, 1}, pivot = {0.5f, 0.5f};
    // margins are left, top, right, bottom; y is up
    sizeDelta = {-(m.x + m.z), -(m.y + m.w)};
    // The centre moves by half the difference of opposite margins. Margins (10, 20, 30, 40) give
    // sizeDelta (-40, -60) and position (-10, 10).
    anchoredPosition = {(m.x - m.z) * 0.5f, (m.w - m.y) * 0.5f};
    return *this;
}

void RectTransform::EnsureLayout() const {
    // Without a UiSystem nothing is laid out, and the getters return whatever was stored last.
    if (auto* ui = world().GetSystem<UiSystem>()) ui->EnsureLayout();
}

Vec2 RectTransform::Size() const {
    EnsureLayout();
    return size_;
}

const render::UiRect& RectTransform::WindowRect() const {
    EnsureLayout();
    return windowRect_;
}

void RectTransform::SetSize(Vec2 size) {
    EnsureLayout();
    // Takes off the part of the size the anchors already supply: 300 wide, stretched across a 400
    // wide parent, stores -100.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize_;
    size_ = size;
}

bool RectTransform::Contains(Vec2 p) const {
    const auto& r = WindowRect();
    // Right and bottom edges are excluded, so a point on the border between two touching rects
    // hits one of them.
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

}  // namespace engine::ui
