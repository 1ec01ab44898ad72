#pragma once
// Where a windowed frame's time went, in milliseconds on the main thread.
namespace app {

struct FrameStages {
    double game = 0;        // World::Step: input, moments, physics, sequences, tweens
    double ui = 0;          // the UI's layout and draw list, and handing its quads to GL
    double plan = 0;        // the draw plan (culling, sorting, batching) and the frame signature
    double submit = 0;      // the 3D scene's GL calls
    double present = 0;     // the swap: waiting for the rasteriser, then showing the frame
    bool drawn = false;     // false: the frame showed what the last one did and was not drawn
    float renderScale = 1;  // the 3D scene's share of the window's resolution
};

}  // namespace app
