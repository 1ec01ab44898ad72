/*
 * Converts the premultiplied float canvas to texture bytes, either at once in ToTexture or through
 * a callback the texture holds in Deferred. Both share Write and Configure, so their results
 * match.
 */
#include "engine/ui/ShapeRaster.h"

namespace engine::ui {

namespace {

// Straight-alpha RGBA8. Transparent pixels take `bleed` so linear filtering shows no dark fringe.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lrintf(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Write(const std::vector<Vec4>& px, Vec3 bleed, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < px.size(); ++i) {
        const Vec4& c = px[i];
        // Divides the alpha back out, with a threshold that avoids dividing by zero. Premultiplied
        // red 0.25 at alpha 0.5 is stored as 128, 128.
        const Vec3 rgb = c.w > 1e-4f ? Vec3(c) / c.w : bleed;
        out[i * 4 + 0] = Byte(rgb.x);
        out[i * 4 + 1] = Byte(rgb.y);
        out[i * 4 + 2] = Byte(rgb.z);
        out[i * 4 + 3] = Byte(c.w);
    }
}

void Configure(render::Texture& t) {
    t.mipmaps = false;
    t.wrap = render::Texture::Wrap::Clamp;
}

}  // namespace

render::TexturePtr ShapeRaster::ToTexture(Vec3 bleed) const {
    auto t = std::make_shared<render::Texture>(w_, h_);
    Write(px_, bleed, t->MutablePixels());
    Configure(*t);
    t->MarkChanged();
    return t;
}

render::TexturePtr ShapeRaster::Deferred(int w, int h, Vec3 bleed, std::function<void(ShapeRaster&)> draw) {
    // The lambda owns `draw`, which runs after this function returns; anything it captured by
    // reference must still exist then.
    auto t = std::make_shared<render::Texture>(w, h, [w, h, bleed, draw = std::move(draw)](std::vector<uint8_t>& rgba) {
        ShapeRaster ras(w, h);
        draw(ras);
        Write(ras.px_, bleed, rgba);
    });
    Configure(*t);
    return t;
}

}  // namespace engine::ui
