#pragma once
// The adaptive 3D resolution: the share of the window's width and height the 3D scene is drawn at,
// steered by the measured time the renderer takes for a frame toward the display's refresh. The UI
// is always drawn at the window's resolution; only the scene is drawn smaller and scaled up.
//
// A frame's cost is taken as a fixed part and a part that grows with the pixels drawn (the scale
// squared). The controller looks at the median of a window of frames (one slow frame is no trend),
// goes down as soon as that median is over budget and up only when it is well under, and waits a
// window of frames after every change to see its effect: noise does not make the scale flicker.
#include <vector>

namespace engine::render {

struct RenderScaleDesc {
    float floor = 0.5f;             // never below this share of the window
    float ceiling = 1.0f;           // never above (1: the window's own resolution)
    float start = 1.0f;             // the scale before any frame was measured
    double budgetMs = 1000.0 / 60;  // the display's frame period
    float highWater = 0.92f;        // a median above this share of the budget goes down
    float lowWater = 0.70f;         // a median below this share goes up
    float aim = 0.80f;              // share of the budget a change aims at
    int window = 24;                // frames in the median, and frames waited after a change
    float step = 0.05f;             // scales are multiples of this
    float maxRise = 0.10f;          // at most this much up in one change
};

class RenderScaleController {
public:
    explicit RenderScaleController(const RenderScaleDesc& desc = {});

    // The renderer's milliseconds for the frame just drawn at Scale(); returns the scale for the next.
    float AddFrame(double frameMs);
    float Scale() const { return scale_; }
    int Changes() const { return changes_; }  // since it was made
    void SetBudget(double budgetMs) { desc_.budgetMs = budgetMs; }
    const RenderScaleDesc& Desc() const { return desc_; }

private:
    float Quantize(float scale) const;

    RenderScaleDesc desc_;
    float scale_;
    std::vector<double> recent_;
    int changes_ = 0;
};

}  // namespace engine::render
