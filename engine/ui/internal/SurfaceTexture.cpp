#include "engine/ui/internal/SurfaceTexture.h"

#include <SDL.h>

#include <cstring>

namespace engine::ui {

render::TexturePtr TextureFromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto tex = std::make_shared<render::Texture>(rgba->w, rgba->h);
    auto& px = tex->MutablePixels();
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Rows may be padded in the surface; the texture's are tight.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(px.data() + size_t(y) * rgba->w * 4, src + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    tex->wrap = render::Texture::Wrap::Clamp;
    tex->MarkChanged();
    return tex;
}

}  // namespace engine::ui
