#include "engine/render/RenderScaleController.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

RenderScaleController::RenderScaleController(const RenderScaleDesc& desc) : desc_(desc) {
    desc_.floor = std::clamp(desc_.floor, 0.1f, 1.0f);
    desc_.ceiling = std::clamp(desc_.ceiling, desc_.floor, 1.0f);
    desc_.window = std::max(desc_.window, 1);
    scale_ = Quantize(desc_.start);
    recent_.reserve(static_cast<size_t>(desc_.window));
}

float RenderScaleController::Quantize(float scale) const {
    const float steps = std::round(scale / desc_.step);
    return std::clamp(steps * desc_.step, desc_.floor, desc_.ceiling);
}

float RenderScaleController::AddFrame(double frameMs) {
    if (!(frameMs >= 0) || !std::isfinite(frameMs)) return scale_;
    ++frames_;
    // The change's own cost (a new scene target, its first draw) says nothing of the new scale.
    if (frames_ - lastChange_ <= desc_.settleFrames) return scale_;
    recent_.push_back(frameMs);
    if (static_cast<int>(recent_.size()) < desc_.window) return scale_;
    std::vector<double> sorted = recent_;
    recent_.clear();
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double median = *middle;
    const double missedMs = desc_.budgetMs * desc_.missedAt;
    const auto missed = std::count_if(sorted.begin(), sorted.end(), [&](double ms) { return ms > missedMs; });
    lastMedian_ = median;
    ChangeTo(Judge(median, static_cast<double>(missed) / static_cast<double>(sorted.size())));
    return scale_;
}

float RenderScaleController::Judge(double median, double missedShare) {
    const double budget = desc_.budgetMs;
    const bool over = median > budget * desc_.highWater && missedShare >= desc_.missedShare;
    const bool under = median < budget * desc_.lowWater;
    overRun_ = over ? overRun_ + 1 : 0;
    underRun_ = under ? underRun_ + 1 : 0;

    if (overRun_ >= desc_.downWindows && scale_ > desc_.floor) {
        // Cost = fixed + perPixel * scale^2, the split unknown. Down, three quarters of it is taken as
        // pixels: far over budget it gets there in one or two steps without overshooting to the floor.
        const double pixelPart = 0.75 * median;
        const double wanted = budget * desc_.aim - (median - pixelPart);
        const float next = Quantize(static_cast<float>(scale_ * std::sqrt(std::max(wanted, 0.0) / pixelPart)));
        return next < scale_ ? next : Quantize(scale_ - desc_.step);
    }
    if (underRun_ >= desc_.upWindows && scale_ < desc_.ceiling && frames_ - lastDrop_ >= desc_.holdAfterDrop) {
        // Up, all of it is taken as pixels: the smallest rise, one less likely to be taken back.
        const double ratio = budget * desc_.aim / std::max(median, 1e-3);
        float next = Quantize(std::min(static_cast<float>(scale_ * std::sqrt(ratio)), scale_ + desc_.maxRise));
        next = std::max(next, Quantize(scale_ + desc_.step));
        if (scale_ < failedScale_ && next >= failedScale_ && frames_ - lastDrop_ < retryWait_)
            next = Quantize(failedScale_ - desc_.step);
        return std::max(next, scale_);
    }
    return scale_;
}

void RenderScaleController::ChangeTo(float next) {
    if (next == scale_) return;
    const bool rise = next > scale_;
    if (!rise) {
        // A rise taken back soon failed: trying that scale again waits longer each time.
        if (lastWasRise_ && frames_ - lastChange_ < desc_.retryFrames) {
            failedScale_ = std::min(failedScale_, scale_);
            retryWait_ = std::min<long>(retryWait_ > 0 ? retryWait_ * 2 : desc_.retryFrames, desc_.retryMaxFrames);
        } else {
            failedScale_ = 2;
            retryWait_ = 0;
        }
        lastDrop_ = frames_;
    }
    scale_ = next;
    lastWasRise_ = rise;
    lastChange_ = frames_;
    overRun_ = 0;
    underRun_ = 0;
    recent_.clear();
    ++changes_;
}

}  // namespace engine::render
