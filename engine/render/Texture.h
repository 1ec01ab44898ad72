#pragma once
// Pixels in memory (RGBA8, rows top to bottom). Materials and UI sprites hold textures by shared
// pointer; a renderer uploads one when it first draws it and again whenever its version changes.
// A texture can also be given a painter that makes its pixels on first use (procedural art), so art
// that is never drawn (a hidden page, a headless run) is never painted.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::render {

class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Repeat, Clamp };

    Texture(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height * 4, 255) {}
    // `painter` fills the RGBA8 pixels (given opaque white) the first time they are read.
    using Painter = std::function<void(std::vector<uint8_t>& rgba)>;
    Texture(int width, int height, Painter painter) : width_(width), height_(height), painter_(std::move(painter)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const {
        if (painter_) Paint();
        return pixels_;
    }
    // Write access; call MarkChanged() after editing so the next draw uploads the new pixels.
    std::vector<uint8_t>& MutablePixels() {
        if (painter_) Paint();
        return pixels_;
    }
    bool IsPainted() const { return !painter_; }
    void MarkChanged() { ++version_; }

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;
    bool mipmaps = true;

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    void Paint() const {
        Painter painter = std::move(painter_);
        painter_ = nullptr;
        pixels_.assign(size_t(width_) * height_ * 4, 255);
        painter(pixels_);
    }
    int width_;
    int height_;
    mutable std::vector<uint8_t> pixels_;
    mutable Painter painter_;
    uint64_t id_ = NextId();
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine::render
