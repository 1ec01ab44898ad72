#include "engine/ui/PictureHeader.h"

#include <cstring>

namespace engine::ui {
namespace {

uint32_t ReadBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

PictureHeader PictureHeader::Read(const uint8_t* d, size_t n) {
    PictureHeader header;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 8 && std::memcmp(d, kPng, 8) == 0) {
        header.format = Format::Png;
        // The first chunk is always IHDR: width and height, big-endian.
        if (n >= 24 && std::memcmp(d + 12, "IHDR", 4) == 0) {
            header.width = ReadBe32(d + 16);
            header.height = ReadBe32(d + 20);
        }
        return header;
    }
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) {
        header.format = Format::Jpeg;
        size_t i = 2;
        while (i + 9 <= n) {
            if (d[i] != 0xFF) return header;
            const uint8_t marker = d[i + 1];
            if (marker == 0xFF) {  // fill byte
                ++i;
                continue;
            }
            // Markers without a length: restarts, start and end of image.
            if ((marker >= 0xD0 && marker <= 0xD9) || marker == 0x01) {
                i += 2;
                continue;
            }
            const size_t len = size_t(d[i + 2]) << 8 | d[i + 3];
            // Start-of-frame markers (baseline, progressive, ...) carry the size; C4/C8/CC are not frames.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                header.height = uint32_t(d[i + 5]) << 8 | d[i + 6];
                header.width = uint32_t(d[i + 7]) << 8 | d[i + 8];
                return header;
            }
            if (len < 2) return header;
            i += 2 + len;
        }
    }
    return header;
}

}  // namespace engine::ui
