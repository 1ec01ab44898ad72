#include "engine/render/RenderScaleController.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

RenderScaleController::RenderScaleController(const RenderScaleDesc& desc) : desc_(desc) {
    desc_.floor = std::clamp(desc_.floor, 0.1f, 1.0f);
    desc_.ceiling = std::clamp(desc_.ceiling, desc_.floor, 1.0f);
    scale_ = Quantize(desc_.start);
    recent_.reserve(static_cast<size_t>(std::max(desc_.window, 1)));
}

float RenderScaleController::Quantize(float scale) const {
    const float steps = std::round(scale / desc_.step);
    return std::clamp(steps * desc_.step, desc_.floor, desc_.ceiling);
}

float RenderScaleController::AddFrame(double frameMs) {
    if (!(frameMs >= 0) || !std::isfinite(frameMs)) return scale_;
    recent_.push_back(frameMs);
    if (static_cast<int>(recent_.size()) < std::max(desc_.window, 1)) return scale_;
    std::vector<double> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    recent_.clear();

    const double budget = desc_.budgetMs;
    float next = scale_;
    if (median > budget * desc_.highWater || median < budget * desc_.lowWater) {
        // Cost = fixed + perPixel * scale^2. With one measurement the split is unknown: take half of
        // it as growing with the pixels, which under-corrects either way rather than overshooting.
        const double pixelPart = 0.5 * median;
        const double fixedPart = median - pixelPart;
        const double wanted = budget * desc_.aim - fixedPart;
        const double ratio = wanted > 0 ? wanted / pixelPart : 0;
        next = static_cast<float>(scale_ * std::sqrt(std::max(ratio, 0.0)));
        next = std::min(next, scale_ + desc_.maxRise);
        next = Quantize(next);
        // Round towards where it should go: at least a step when it is plainly off.
        if (next == scale_) {
            if (median > budget * desc_.highWater) next = Quantize(scale_ - desc_.step);
            else next = Quantize(scale_ + desc_.step);
        }
    }
    if (next != scale_) {
        scale_ = next;
        ++changes_;
    }
    return scale_;
}

}  // namespace engine::render
