#pragma once
// Where a UI element sits inside its parent's rect. Canvas units, y up (as the world): anchors
// (0, 0) are the parent's bottom-left corner and (1, 1) its top-right. The object's Transform adds to
// this: its local position is an offset in canvas units (so move tweens slide elements) and its local
// scale scales the rect and its children about the pivot (so popups can scale in). Rotation is not
// drawn. An object under a canvas without a RectTransform fills its parent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine::ui {

enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch,        // fills the parent
    StretchTop,     // full width along the top edge
    StretchBottom,  // full width along the bottom edge
    StretchLeft,    // full height along the left edge
    StretchRight,   // full height along the right edge
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};  // pivot relative to the anchor reference point
    Vec2 sizeDelta{100, 100};  // size minus the anchored span of the parent
    // Laid over the whole window, the safe insets' strips included, whatever the anchors say: the
    // dimming under a popup, which must not leave a display cut-out's strip bright.
    bool coversWindow = false;
    // Canvas units added to the size for each unit the player's text size is over 1 (Text::SizeScale):
    // {0, 160} makes a box 80 units taller at 150 %. A popup's body and its card grow together so the
    // larger lines have room; at 100 % nothing changes.
    Vec2 growWithText{0};

    // Anchors and pivot from a preset, then position and size. For the stretch presets `size` is the
    // thickness across the stretched edge (and ignored for Stretch).
    RectTransform& Place(Anchor anchor, Vec2 position, Vec2 size);
    // Fills the parent, inset by margins (left, top, right, bottom).
    RectTransform& Fill(Vec4 margins = Vec4(0));
    // Width and height in canvas units, keeping the anchors (uses the parent size of the last layout).
    void SetSize(Vec2 size);

    // Results of the frame's layout (laid out now if nothing asked for it yet).
    Vec2 Size() const;                         // canvas units
    const render::UiRect& WindowRect() const;  // window pixels, origin top-left
    bool Contains(Vec2 windowPoint) const;

private:
    void EnsureLayout() const;

    friend class UiSystem;
    Vec2 size_{0};
    Vec2 parentSize_{0};
    render::UiRect windowRect_;
};

}  // namespace engine::ui
