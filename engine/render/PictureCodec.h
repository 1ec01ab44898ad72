#pragma once
// PNG and JPEG to and from RGBA8 rows (top to bottom, tight), through libpng and libjpeg-turbo: the
// two formats the game reads and writes, by decoders that are fuzzed and kept up to date elsewhere.
// A decoder reads the picture's own header first and goes no further when it says another size than
// the caller expects (the caller checked that size before reserving `rgba`), so what a hostile
// picture can make it allocate is bounded by the caller's check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

// Decode into `rgba`, which holds width * height * 4 bytes. False, with `why`, when the bytes are not
// a picture of that size or cannot be decoded whole (a truncated or corrupt picture is refused).
bool DecodePng(const void* data, size_t size, int width, int height, uint8_t* rgba, std::string& why);
bool DecodeJpeg(const void* data, size_t size, int width, int height, uint8_t* rgba, std::string& why);

// The size a PNG's header gives, without decoding; false when the bytes are not a PNG.
bool PngSize(const void* data, size_t size, int& width, int& height);

// A PNG of width x height RGBA pixels: in memory (empty on failure), or written to `path` (false,
// with `why`, when it cannot be written whole; a full disk included).
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba);
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* why = nullptr);

}  // namespace engine::render
