#pragma once
// Draws a world's cameras and the UI quads of the frame. GlRenderer draws into a Window; NullRenderer
// builds the same draw plan without any GL call (headless runs, tests, CI).
#include <string>

#include "engine/render/RenderList.h"
#include "engine/render/UiDrawList.h"

namespace engine {
class World;
}

namespace engine::render {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Every enabled camera in depth order (sky, lit meshes, shadows, fog, particles), then `ui` on top.
    virtual void Render(World& world, const UiDrawList& ui) = 0;
    // PNG of the frame just rendered (call after Render, before the window presents it). False, with a
    // log line, when there is nothing to read or the file cannot be written.
    virtual bool Screenshot(const std::string& path) = 0;
    virtual bool IsHeadless() const = 0;

    const RenderStats& Stats() const { return list_.Stats(); }
    // The plan of the last frame (tests, the debug overlay).
    const RenderList& LastFrame() const { return list_; }
    RenderList& Plan() { return list_; }

protected:
    RenderList list_;
};

}  // namespace engine::render
