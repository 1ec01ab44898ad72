#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::OnEnable() {
    if (auto* ui = world().GetSystem<UiSystem>()) ui->CanvasesChanged();
}

void Canvas::OnDisable() {
    if (auto* ui = world().GetSystem<UiSystem>()) ui->CanvasesChanged();
}

float Canvas::ScaleFactor() const {
    if (auto* ui = world().GetSystem<UiSystem>()) ui->EnsureLayout();
    return lastScale_;
}

float Canvas::ComputeScale(Vec2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1;
    if (screen.x <= 0 || screen.y <= 0) return 1;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    // However much it follows the height, the layout stays whole across the screen: a screen
    // narrower than the reference (portrait, 4:3) shows all of it with room above and below rather
    // than cutting it off at the sides.
    return std::min(std::exp2(lw + (lh - lw) * m), screen.x / referenceResolution.x);
}

}  // namespace engine::ui
