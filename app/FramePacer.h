#pragma once
// Keeps the window's loop to a frame rate where vsync does not (virtual displays, drivers that ignore
// it, a cap set with --max-fps): frames start one period apart on a steady cadence, so the loop runs at
// the rate exactly rather than a little above or below it. Times are seconds on any steady clock.
namespace app {

class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = 0);  // 0 or less: no cap

    double Period() const { return period_; }
    // Seconds from `now` until the next frame may start; 0 when it may start now.
    double WaitBefore(double now) const;
    // A frame starts at `now`. The next is due a period after this one was due, so a small delay is
    // made up; after a stall of more than a period it counts from `now` instead of rushing to catch up.
    void FrameStarted(double now);
    // The next frame is due a period later than it was: small UI motion over a still scene (a pulsing
    // button on a menu) runs at half the rate, where the eye cannot tell and a software rasteriser saves
    // half its work.
    void SkipNext() {
        if (started_) due_ += period_;
    }

private:
    double period_ = 0;
    double due_ = 0;
    bool started_ = false;
};

}  // namespace app
