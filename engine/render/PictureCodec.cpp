#include "engine/render/PictureCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine::render {

namespace {

std::string SizeMismatch(unsigned w, unsigned h, int width, int height) {
    return "its header says " + std::to_string(w) + "x" + std::to_string(h) + ", expected " + std::to_string(width) +
           "x" + std::to_string(height);
}

// libpng's simplified interface: its own error handling (no longjmp through our frames), and the
// picture freed by finish_read or by png_image_free, whichever ends it.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

struct TjHandle {
    tjhandle handle = tjInitDecompress();
    TjHandle() = default;
    ~TjHandle() {
        if (handle) tjDestroy(handle);
    }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
};

}  // namespace

bool PngSize(const void* data, size_t size, int& width, int& height) {
    PngImage png;
    if (!data || !png_image_begin_read_from_memory(&png.image, data, size)) return false;
    width = int(png.image.width);
    height = int(png.image.height);
    return true;
}

bool DecodePng(const void* data, size_t size, int width, int height, uint8_t* rgba, std::string& why) {
    PngImage png;
    if (!data || !png_image_begin_read_from_memory(&png.image, data, size)) {
        why = png.image.message[0] ? png.image.message : "not a PNG";
        return false;
    }
    if (png.image.width != unsigned(width) || png.image.height != unsigned(height)) {
        why = SizeMismatch(png.image.width, png.image.height, width, height);
        return false;
    }
    png.image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&png.image, nullptr, rgba, 0, nullptr)) {
        why = png.image.message;
        return false;
    }
    return true;
}

bool DecodeJpeg(const void* data, size_t size, int width, int height, uint8_t* rgba, std::string& why) {
    TjHandle tj;
    if (!tj.handle) {
        why = tjGetErrorStr2(nullptr);
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (!bytes || size > 0xffffffffu ||
        tjDecompressHeader3(tj.handle, bytes, size, &w, &h, &subsampling, &colorspace) != 0) {
        why = bytes ? tjGetErrorStr2(tj.handle) : "no data";
        return false;
    }
    if (w != width || h != height) {
        why = SizeMismatch(unsigned(w), unsigned(h), width, height);
        return false;
    }
    // A progressive picture of thousands of scans takes minutes to decode; a warning (a truncated
    // or corrupt picture, whose missing rows the decoder would fill with grey) refuses it too.
    const int flags = TJFLAG_LIMITSCANS | TJFLAG_STOPONWARNING;
    if (tjDecompress2(tj.handle, bytes, size, rgba, width, 0, height, TJPF_RGBA, flags) != 0) {
        why = tjGetErrorStr2(tj.handle);
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba) {
    PngImage png;
    png.image.width = png_uint_32(width);
    png.image.height = png_uint_32(height);
    png.image.format = PNG_FORMAT_RGBA;
    // Room for the PNG at its largest (stored uncompressed), so it is compressed once.
    png_alloc_size_t bytes = PNG_IMAGE_PNG_SIZE_MAX(png.image);
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&png.image, out.data(), &bytes, 0, rgba, 0, nullptr)) return {};
    out.resize(bytes);
    return out;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    PngImage png;
    png.image.width = png_uint_32(width);
    png.image.height = png_uint_32(height);
    png.image.format = PNG_FORMAT_RGBA;
    errno = 0;
    bool ok = png_image_write_to_stdio(&png.image, file, 0, rgba, 0, nullptr) != 0;
    const int writeError = errno;
    std::string reason = ok ? "" : png.image.message;
    // The stream's own error says why a write failed (a full disk), where libpng only says it did,
    // and catches one libpng does not see.
    if (std::ferror(file)) {
        ok = false;
        reason = std::strerror(writeError ? writeError : EIO);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (why) *why = reason;
    return ok;
}

}  // namespace engine::render
