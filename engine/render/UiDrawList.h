#pragma once
// What the UI hands the renderer each frame: textured, tinted, axis-aligned quads in window pixels
// (origin top-left, y down), in painter's order. The UI rasterises its shapes and glyphs into
// textures; the renderer only blends quads, so a null renderer can ignore the list entirely.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::render {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct UiQuad {
    const Texture* texture = nullptr;  // nullptr: plain colour
    UiRect rect;                       // window pixels
    UiRect uv{0, 0, 1, 1};             // texture coordinates, v down
    Vec4 color{1, 1, 1, 1};            // tint and opacity, multiplied with the texture
    UiRect clip{0, 0, -1, -1};         // window pixels; a negative width means no clipping
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    // Keeps the textures of this frame's quads alive until the renderer has drawn them.
    std::vector<TexturePtr> keepAlive;
    void Clear() {
        quads.clear();
        keepAlive.clear();
    }
};

}  // namespace engine::render
