#pragma once
// Pixels in memory (RGBA8, rows top to bottom). Materials and UI sprites hold textures by shared
// pointer; a renderer uploads one when it first draws it and again whenever its version changes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::render {

class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Repeat, Clamp };

    Texture(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height * 4, 255) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Write access; call MarkChanged() after editing so the next draw uploads the new pixels.
    std::vector<uint8_t>& MutablePixels() { return pixels_; }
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
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t id_ = NextId();
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine::render
