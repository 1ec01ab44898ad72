#pragma once
// A picture for the UI: a region of a texture with a pivot and an optional nine-slice border.
// Rects are in texture pixels with the origin at the top-left (the texture's row order).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine::ui {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
public:
    // Pictures larger than this on either side are refused (a downloaded picture must not exhaust memory).
    static constexpr int kMaxDimension = 4096;
    // The decoded bytes that all pictures decoded from bytes may take together; a picture beyond what
    // is left is refused with one line. The default holds the six promotion pictures at a phone's
    // full-HD sizes about twice over (they take 8 MB as served).
    static constexpr uint64_t kDefaultDecodeBudget = uint64_t(32) << 20;
    static void SetDecodeBudget(uint64_t bytes);
    static uint64_t DecodeBudget();
    // What the decoded pictures alive now take (each gives its bytes back when its texture goes).
    static uint64_t DecodedBytes();

    // `border` (left, top, right, bottom) in texture pixels marks the corners a sliced image keeps
    // unstretched. `pixelsPerUnit` > 1 draws the texture smaller: art rasterised at 2x stays sharp.
    static SpritePtr FromTexture(render::TexturePtr texture, render::UiRect rect, Vec2 pivot = Vec2(0.5f),
                                 Vec4 border = Vec4(0), float pixelsPerUnit = 1);
    // The whole texture.
    static SpritePtr FromTexture(render::TexturePtr texture, Vec2 pivot = Vec2(0.5f));
    // PNG or JPEG from a file or from bytes in memory (a download); no other format is decoded. Bad
    // data, a size beyond kMaxDimension or beyond the decode budget logs one line on `category` and
    // gives null.
    static SpritePtr Load(const std::string& path, std::string_view category = "UI");
    static SpritePtr FromBytes(const void* data, size_t size, std::string_view category = "UI");
    // The decoding step alone, for code that wants the texture.
    static render::TexturePtr DecodeTexture(const void* data, size_t size, std::string_view category = "UI");

    const render::TexturePtr& Texture() const { return texture_; }
    const render::UiRect& Rect() const { return rect_; }
    Vec2 Pivot() const { return pivot_; }
    Vec4 Border() const { return border_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    bool HasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    // Natural size in canvas units.
    Vec2 Size() const { return Vec2(rect_.width, rect_.height) / pixelsPerUnit_; }
    // The rect as texture coordinates (v down).
    render::UiRect Uv() const;

private:
    render::TexturePtr texture_;
    render::UiRect rect_;
    Vec2 pivot_{0.5f};
    Vec4 border_{0};
    float pixelsPerUnit_ = 1;
};

}  // namespace engine::ui
