/*
 * Plans each frame without drawing it, and refuses screenshots with a warning.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine::render {

void NullRenderer::Render(World& world, const UiDrawList& ui) {
    list_.Build(world, targetSize_);
    // Must follow Build, which resets the stats and would wipe this count.
    list_.NoteUi(static_cast<int>(ui.quads.size()));
    ++frames_;
}

bool NullRenderer::Screenshot(const std::string& path) {
    log::Get("Render").warn("no screenshot without a window: {} not written", path);
    return false;
}

}  // namespace engine::render
