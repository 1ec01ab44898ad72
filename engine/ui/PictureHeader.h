#pragma once
// What a picture's first bytes say it is, read without decoding: the game decodes PNG and JPEG only
// (all its pictures are one or the other), and only once the header's dimensions are known and
// acceptable, so a few hundred hostile bytes cannot make the decoder allocate gigabytes.
#include <cstddef>
#include <cstdint>

namespace engine::ui {

struct PictureHeader {
    enum class Format { Unknown, Png, Jpeg };
    Format format = Format::Unknown;
    uint32_t width = 0, height = 0;  // 0 when the header does not say (a truncated JPEG)

    // Never reads past `size`.
    static PictureHeader Read(const uint8_t* data, size_t size);
    // The bytes the decoded RGBA picture takes.
    uint64_t DecodedBytes() const { return uint64_t(width) * height * 4; }
};

}  // namespace engine::ui
