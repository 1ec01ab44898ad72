#include "engine/ui/ShapeRaster.h"

namespace engine::ui {

render::TexturePtr ShapeRaster::ToTexture(Vec3 bleed) const {
    auto t = std::make_shared<render::Texture>(w_, h_);
    auto& out = t->MutablePixels();
    for (size_t i = 0; i < px_.size(); ++i) {
        const Vec4& c = px_[i];
        const Vec3 rgb = c.w > 1e-4f ? Vec3(c) / c.w : bleed;
        out[i * 4 + 0] = uint8_t(std::lround(std::clamp(rgb.x, 0.0f, 1.0f) * 255));
        out[i * 4 + 1] = uint8_t(std::lround(std::clamp(rgb.y, 0.0f, 1.0f) * 255));
        out[i * 4 + 2] = uint8_t(std::lround(std::clamp(rgb.z, 0.0f, 1.0f) * 255));
        out[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.w, 0.0f, 1.0f) * 255));
    }
    t->mipmaps = false;
    t->wrap = render::Texture::Wrap::Clamp;
    t->MarkChanged();
    return t;
}

}  // namespace engine::ui
