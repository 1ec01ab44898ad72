#pragma once
// The adaptive 3D resolution: the share of the window's width and height the 3D scene is drawn at,
// steered by the measured time the renderer takes for a frame toward the display's refresh. The UI
// is always drawn at the window's resolution; only the scene is drawn smaller and scaled up.
//
// A frame's cost is taken as a fixed part and a part that grows with the pixels drawn (the scale
// squared). The controller judges windows of frames by their median (one slow frame is no trend) and
// changes the scale only on evidence that is clear and lasting, since every change costs a slow frame
// of its own and a scale that flickers is worse to look at than a steady one a step too low:
// - down after `downWindows` windows in a row over budget, where over budget means a median above
//   the high water mark and a share of frames that really missed the display's period. A frame
//   timed to the wall clock at exactly one period (vsync) fits; a short load spike is one window;
// - up after `upWindows` windows in a row under the low water mark, not before `holdAfterDrop`
//   frames since the last drop, and aiming low (all of the frame taken as pixels);
// - a rise that had to be taken back soon makes the next try at that scale wait twice as long;
// - the frames just after a change are not judged: they pay for the change (a new target).
#include <vector>

namespace engine::render {

struct RenderScaleDesc {
    float floor = 0.5f;             // never below this share of the window
    float ceiling = 1.0f;           // never above (1: the window's own resolution)
    float start = 1.0f;             // the scale before any frame was measured
    double budgetMs = 1000.0 / 60;  // the display's frame period
    float highWater = 0.92f;        // a median above this share of the budget may go down
    float lowWater = 0.70f;         // a median below this share may go up
    float missedAt = 1.05f;         // a frame over this share of the budget missed the display's period
    float missedShare = 0.25f;      // a window over budget has at least this share of missed frames
    float aim = 0.80f;              // share of the budget a change aims at
    int window = 24;                // frames in a median
    int downWindows = 2;            // windows in a row over budget before going down
    int upWindows = 3;              // windows in a row with headroom before going up
    int settleFrames = 6;           // frames after a change that are not judged
    int holdAfterDrop = 180;        // frames after a drop before any rise
    int retryFrames = 600;          // a rise taken back within this many frames failed; the wait before
    int retryMaxFrames = 3600;      // trying that scale again starts here and doubles up to the max
    float step = 0.05f;             // scales are multiples of this
    float maxRise = 0.10f;          // at most this much up in one change
};

class RenderScaleController {
public:
    explicit RenderScaleController(const RenderScaleDesc& desc = {});

    // The renderer's milliseconds for the frame just drawn at Scale(); returns the scale for the next.
    float AddFrame(double frameMs);
    float Scale() const { return scale_; }
    int Changes() const { return changes_; }             // since it was made
    double LastMedianMs() const { return lastMedian_; }  // of the last window judged
    void SetBudget(double budgetMs) { desc_.budgetMs = budgetMs; }
    const RenderScaleDesc& Desc() const { return desc_; }

private:
    float Quantize(float scale) const;
    float Judge(double median, double missed);
    void ChangeTo(float next);

    RenderScaleDesc desc_;
    float scale_;
    std::vector<double> recent_;
    int changes_ = 0;
    double lastMedian_ = 0;
    long frames_ = 0;  // frames taken
    long lastChange_ = -1000000;
    bool lastWasRise_ = false;
    long lastDrop_ = -1000000;
    int overRun_ = 0;        // windows in a row over budget
    int underRun_ = 0;       // windows in a row with headroom
    float failedScale_ = 2;  // the lowest scale a rise to which was taken back soon
    long retryWait_ = 0;     // frames to wait after that before trying it again
};

}  // namespace engine::render
