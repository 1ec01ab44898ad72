#include "engine/ui/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/ui/internal/SurfaceTexture.h"

namespace engine::ui {

namespace {

uint32_t ReadBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Reads the dimensions from a PNG or JPEG header without decoding, so a picture that claims to be
// enormous is refused before the decoder allocates for it. False when the format is not recognised.
bool PeekDimensions(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::memcmp(d, kPng, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0) {
        w = ReadBe32(d + 16);
        h = ReadBe32(d + 20);
        return true;
    }
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        size_t i = 2;
        while (i + 9 < n) {
            if (d[i] != 0xFF) return false;
            const uint8_t marker = d[i + 1];
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            const size_t len = size_t(d[i + 2]) << 8 | d[i + 3];
            // Start-of-frame markers (baseline, progressive, ...) carry the size; C4/C8/CC are not frames.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                h = uint32_t(d[i + 5]) << 8 | d[i + 6];
                w = uint32_t(d[i + 7]) << 8 | d[i + 8];
                return true;
            }
            if (len < 2) return false;
            i += 2 + len;
        }
    }
    return false;
}

}  // namespace

SpritePtr Sprite::FromTexture(render::TexturePtr texture, render::UiRect rect, Vec2 pivot, Vec4 border,
                              float pixelsPerUnit) {
    SKY_ASSERT(texture != nullptr, "sprite from a null texture");
    SKY_ASSERT(pixelsPerUnit > 0, "pixelsPerUnit must be positive");
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->border_ = border;
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

SpritePtr Sprite::FromTexture(render::TexturePtr texture, Vec2 pivot) {
    SKY_ASSERT(texture != nullptr, "sprite from a null texture");
    const render::UiRect rect{0, 0, float(texture->Width()), float(texture->Height())};
    return FromTexture(std::move(texture), rect, pivot);
}

render::UiRect Sprite::Uv() const {
    const float tw = float(texture_->Width()), th = float(texture_->Height());
    return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

render::TexturePtr Sprite::DecodeTexture(const void* data, size_t size, std::string_view category) {
    auto& log = log::Get(category);
    if (data == nullptr || size == 0) {
        log.warn("picture: no data");
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t w = 0, h = 0;
    if (PeekDimensions(bytes, size, w, h) && (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension)) {
        log.warn("picture: refused, {}x{} is outside 1..{}", w, h, kMaxDimension);
        return nullptr;
    }
    if (size > size_t(INT32_MAX)) {
        log.warn("picture: refused, {} bytes", size);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        log.warn("picture: cannot decode {} bytes ({})", size, IMG_GetError());
        return nullptr;
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxDimension || decoded->h > kMaxDimension) {
        log.warn("picture: refused, {}x{} is outside 1..{}", decoded->w, decoded->h, kMaxDimension);
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    render::TexturePtr tex = TextureFromSurface(decoded);
    SDL_FreeSurface(decoded);
    if (!tex) log.warn("picture: cannot convert ({})", SDL_GetError());
    return tex;
}

SpritePtr Sprite::FromBytes(const void* data, size_t size, std::string_view category) {
    auto tex = DecodeTexture(data, size, category);
    if (!tex) return nullptr;
    // Pictures from the network are placed by their corner, as the promotion code expects.
    const render::UiRect rect{0, 0, float(tex->Width()), float(tex->Height())};
    return FromTexture(std::move(tex), rect, Vec2(0));
}

SpritePtr Sprite::Load(const std::string& path, std::string_view category) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        log::Get(category).warn("picture: cannot open '{}'", path);
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(rw);
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    const size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    auto tex = DecodeTexture(bytes.data(), got, category);
    return tex ? FromTexture(std::move(tex)) : nullptr;
}

}  // namespace engine::ui
