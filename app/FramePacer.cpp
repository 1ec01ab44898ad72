/*
 * Computes when the next frame is due: FrameStarted sets the time that WaitBefore counts down to.
 */
#include "app/FramePacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(double framesPerSecond) : period_(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0) {}

double FramePacer::WaitBefore(double now) const {
    if (period_ <= 0 || !started_) return 0;
    return std::max(due_ - now, 0.0);
}

void FramePacer::FrameStarted(double now) {
    if (period_ <= 0) return;
    // With period 10 and due 100, starting at 104 gives 110; at 115, 125.
    const double base = started_ && now - due_ <= period_ ? due_ : now;
    due_ = base + period_;
    started_ = true;
}

}  // namespace app
