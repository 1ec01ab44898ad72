#pragma once
// The headless renderer: walks the scene and plans the frame exactly like the GL renderer, and draws
// nothing. No GL or window call is made, so it runs under SDL_VIDEODRIVER=dummy or no SDL at all.
#include "engine/render/Renderer.h"

namespace engine::render {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(Vec2 targetSize = {1280, 720}) : targetSize_(targetSize) {}

    void Render(World& world, const UiDrawList& ui) override;
    bool Screenshot(const std::string& path) override;
    bool IsHeadless() const override { return true; }

    void SetTargetSize(Vec2 size) { targetSize_ = size; }
    Vec2 TargetSize() const { return targetSize_; }
    uint64_t FrameCount() const { return frames_; }

private:
    Vec2 targetSize_;
    uint64_t frames_ = 0;
};

}  // namespace engine::render
