#include "engine/ui/Sprite.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/PictureCodec.h"
#include "engine/ui/PictureHeader.h"

namespace engine::ui {

namespace {

// Decoded bytes of the pictures alive now, and how many may be. Reserved before a decode (the
// decode threads run side by side) and given back when the texture goes.
std::atomic<uint64_t> gDecodedBytes{0};
std::atomic<uint64_t> gDecodeBudget{Sprite::kDefaultDecodeBudget};

bool Reserve(uint64_t bytes) {
    uint64_t used = gDecodedBytes.load();
    do {
        if (bytes > gDecodeBudget.load() || used > gDecodeBudget.load() - bytes) return false;
    } while (!gDecodedBytes.compare_exchange_weak(used, used + bytes));
    return true;
}

// A texture that gives its bytes back to the budget when the last holder lets it go.
struct Budgeted {
    render::TexturePtr texture;
    uint64_t bytes;
    Budgeted(render::TexturePtr t, uint64_t b) : texture(std::move(t)), bytes(b) {}
    ~Budgeted() { gDecodedBytes -= bytes; }
    Budgeted(const Budgeted&) = delete;
    Budgeted& operator=(const Budgeted&) = delete;
};

}  // namespace

SpritePtr Sprite::FromTexture(render::TexturePtr texture, render::UiRect rect, Vec2 pivot, Vec4 border,
                              float pixelsPerUnit) {
    SKY_CHECK_RETURN(texture != nullptr, "sprite from a null texture", nullptr);
    SKY_CHECK_RETURN(pixelsPerUnit > 0, "pixelsPerUnit must be positive", nullptr);
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->border_ = border;
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

SpritePtr Sprite::FromTexture(render::TexturePtr texture, Vec2 pivot) {
    SKY_CHECK_RETURN(texture != nullptr, "sprite from a null texture", nullptr);
    const render::UiRect rect{0, 0, float(texture->Width()), float(texture->Height())};
    return FromTexture(std::move(texture), rect, pivot);
}

render::UiRect Sprite::Uv() const {
    const float tw = float(texture_->Width()), th = float(texture_->Height());
    // The rect is in texture pixels: (64, 0, 64, 32) in a 256 by 128 texture gives (0.25, 0, 0.25,
    // 0.25).
    return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

render::TexturePtr Sprite::DecodeTexture(const void* data, size_t size, std::string_view category) {
    auto& log = log::Get(category);
    if (data == nullptr || size == 0) {
        log.warn("picture: no data");
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    const PictureHeader header = PictureHeader::Read(bytes, size);
    if (header.format == PictureHeader::Format::Unknown) {
        log.warn("picture: refused, not a PNG or JPEG ({} bytes)", size);
        return nullptr;
    }
    const uint32_t w = header.width, h = header.height;
    if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) {
        log.warn("picture: refused, {}x{} is outside 1..{}", w, h, kMaxDimension);
        return nullptr;
    }
    if (size > size_t(INT32_MAX)) {
        log.warn("picture: refused, {} bytes", size);
        return nullptr;
    }
    const uint64_t decodedBytes = header.DecodedBytes();
    if (!Reserve(decodedBytes)) {
        log.warn("picture: refused, {}x{} would take {} bytes with {} of the {} for pictures in use", w, h,
                 decodedBytes, gDecodedBytes.load(), gDecodeBudget.load());
        return nullptr;
    }
    // Straight into the texture's own pixels, by the format's own decoder alone.
    auto tex = std::make_shared<render::Texture>(int(w), int(h));
    std::string why;
    const bool decoded = header.format == PictureHeader::Format::Png
                             ? render::DecodePng(data, size, int(w), int(h), tex->MutablePixels().data(), why)
                             : render::DecodeJpeg(data, size, int(w), int(h), tex->MutablePixels().data(), why);
    if (!decoded) {
        gDecodedBytes -= decodedBytes;
        log.warn("picture: cannot decode {} bytes ({})", size, why);
        return nullptr;
    }
    tex->wrap = render::Texture::Wrap::Clamp;
    tex->MarkChanged();
    auto held = std::make_shared<Budgeted>(std::move(tex), decodedBytes);
    return render::TexturePtr(held, held->texture.get());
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
    // SDL_RWsize is negative when the size is unknown. That and an empty file both leave no bytes,
    // which DecodeTexture reports as no data.
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    const size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    // Passes the count actually read, so after a short read the decoder does not see the unfilled
    // tail of the buffer.
    auto tex = DecodeTexture(bytes.data(), got, category);
    return tex ? FromTexture(std::move(tex)) : nullptr;
}

void Sprite::SetDecodeBudget(uint64_t bytes) { gDecodeBudget = bytes; }
uint64_t Sprite::DecodeBudget() { return gDecodeBudget.load(); }
uint64_t Sprite::DecodedBytes() { return gDecodedBytes.load(); }

}  // namespace engine::ui
