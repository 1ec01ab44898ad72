#pragma once
// Base of every visible UI element: a colour tint and whether the element catches pointer hits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/DrawContext.h"

namespace engine::ui {

class Graphic : public Component {
public:
    // The tint the game sets (alpha fades go through these).
    Vec4 Color() const { return color_; }
    void SetColor(const Vec4& color) { color_ = color; }

    // False: pointer hits pass through to what is behind (labels on a drag area, decorations).
    bool raycastTarget = true;

    // Set by a button for its hover and pressed looks; multiplies Color().
    Vec4 StateTint() const { return stateTint_; }
    void SetStateTint(const Vec4& tint) { stateTint_ = tint; }

    // Adds this element's quads for one frame.
    virtual void Populate(DrawContext& ctx) = 0;

protected:
    Vec4 DrawColor(const DrawContext& ctx) const {
        Vec4 c = color_ * stateTint_;
        c.w *= ctx.alpha;
        return c;
    }

private:
    Vec4 color_{1, 1, 1, 1};
    Vec4 stateTint_{1, 1, 1, 1};
};

}  // namespace engine::ui
