#pragma once
// What an element gets when it adds its quads to the frame's draw list: its rect in window pixels,
// the scale from canvas units to pixels, the opacity of its groups and the clip of its masks.
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine::ui {

class DrawContext {
public:
    DrawContext(render::UiDrawList& list, std::unordered_set<const render::Texture*>& kept)
        : list_(list), kept_(kept) {}

    render::UiRect rect;    // the element, window pixels
    Vec2 pixelsPerUnit{1};  // canvas scale times every Transform scale up to the element
    float canvasScale = 1;  // the canvas scale alone (text rasterises at this size)
    float alpha = 1;        // product of the opacity groups above
    render::UiRect clip{0, 0, -1, -1};

    // A null texture draws a plain colour. Fully transparent or empty quads are dropped.
    void AddQuad(const render::TexturePtr& texture, const render::UiRect& rect, const render::UiRect& uv,
                 const Vec4& color);

private:
    render::UiDrawList& list_;
    std::unordered_set<const render::Texture*>& kept_;
};

}  // namespace engine::ui
