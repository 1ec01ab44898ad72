// Pictures from the network that claim to be enormous: every format a general image loader would
// take is refused from its first bytes (the game decodes PNG and JPEG only), PNG and JPEG headers are
// checked before the decoder allocates, and all pictures together stay within the decode budget.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/PictureCodec.h"
#include "engine/ui/PictureHeader.h"
#include "engine/ui/Sprite.h"
#include "support/WorldFixture.h"

namespace engine::ui::testing {
namespace {

using Bytes = std::vector<uint8_t>;

void Le16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void Le32(Bytes& b, uint32_t v) { Le16(b, v & 0xffff), Le16(b, v >> 16); }
void Be16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); }
void Be32(Bytes& b, uint32_t v) { Be16(b, v >> 16), Be16(b, v & 0xffff); }
Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

Bytes Png(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 10, rgba[i + 1] = 200, rgba[i + 2] = 30, rgba[i + 3] = 255;
    Bytes png = render::EncodePng(w, h, rgba.data());
    EXPECT_FALSE(png.empty());
    return png;
}

// 20000 × 20000 at 4 bytes a pixel would be 1.6 GB.
constexpr uint32_t kHuge = 20000;

Bytes Bmp() {  // 154 bytes: file and info headers of a 32-bit bitmap, a few pixels
    Bytes b = Text("BM");
    Le32(b, 154), Le32(b, 0), Le32(b, 54);
    Le32(b, 40), Le32(b, kHuge), Le32(b, kHuge), Le16(b, 1), Le16(b, 32), Le32(b, 0), Le32(b, 0);
    Le32(b, 2835), Le32(b, 2835), Le32(b, 0), Le32(b, 0);
    b.resize(154, 0x7f);
    return b;
}
Bytes Pnm() {
    Bytes b = Text("P6\n20000 20000\n255\n");
    b.resize(200, 0x40);
    return b;
}
Bytes Gif() {
    Bytes b = Text("GIF89a");
    Le16(b, kHuge), Le16(b, kHuge), b.push_back(0), b.push_back(0), b.push_back(0);
    b.push_back(0x2c), Le16(b, 0), Le16(b, 0), Le16(b, kHuge), Le16(b, kHuge), b.push_back(0);
    b.push_back(2), b.push_back(2), b.push_back(0x4c), b.push_back(0x01), b.push_back(0), b.push_back(0x3b);
    return b;
}
Bytes Tga() {  // magicless: a loader tries it on anything
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Le16(b, kHuge), Le16(b, kHuge), b.push_back(32), b.push_back(0x28);
    b.resize(120, 0x11);
    return b;
}
Bytes Qoi() {
    Bytes b = Text("qoif");
    Be32(b, kHuge), Be32(b, kHuge), b.push_back(4), b.push_back(0);
    b.resize(80, 0);
    return b;
}
Bytes Xpm() { return Text("/* XPM */\nstatic char *x[] = {\n\"20000 20000 1 1\",\n\"a c #ff0000\",\n};\n"); }
Bytes Pcx() {
    Bytes b = {10, 5, 1, 8};
    Le16(b, 0), Le16(b, 0), Le16(b, kHuge - 1), Le16(b, kHuge - 1);
    b.resize(128, 0);
    b[65] = 4;
    return b;
}
Bytes Ico() {
    Bytes b = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
    Le32(b, 40), Le32(b, 22);
    Le32(b, 40), Le32(b, kHuge), Le32(b, 2 * kHuge), Le16(b, 1), Le16(b, 32);
    b.resize(100, 0);
    return b;
}
Bytes Webp() {
    Bytes b = Text("RIFF");
    Le32(b, 30);
    const Bytes tag = Text("WEBPVP8X");
    b.insert(b.end(), tag.begin(), tag.end());
    Le32(b, 10), Le32(b, 0), b.push_back(0x1f), b.push_back(0x4e), b.push_back(0), b.push_back(0x1f), b.push_back(0x4e),
        b.push_back(0);
    return b;
}
Bytes PngHeader() {  // a valid small PNG whose header claims 20000 × 20000
    Bytes b = Png(4, 4);
    Bytes size;
    Be32(size, kHuge), Be32(size, kHuge);
    std::copy(size.begin(), size.end(), b.begin() + 16);
    return b;
}
Bytes Jpeg() {  // start of image, then a baseline frame of 20000 × 20000
    Bytes b = {0xFF, 0xD8, 0xFF, 0xC0};
    Be16(b, 17), b.push_back(8), Be16(b, kHuge), Be16(b, kHuge), b.push_back(3);
    for (uint8_t c = 1; c <= 3; ++c) b.push_back(c), b.push_back(0x11), b.push_back(0);
    b.push_back(0xFF), b.push_back(0xD9);
    return b;
}
Bytes JpegWithoutFrame() {  // a JPEG whose size is never said: cannot be checked, so not decoded
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
    Be16(b, 16);
    const Bytes jfif = Text("JFIF");
    b.insert(b.end(), jfif.begin(), jfif.end());
    b.resize(b.size() + 10, 0);
    return b;
}

TEST(PictureBomb, EveryHostileHeaderIsRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* why;
    };
    const Case cases[] = {
        {"bmp", Bmp(), "not a PNG or JPEG"},        {"pnm", Pnm(), "not a PNG or JPEG"},
        {"gif", Gif(), "not a PNG or JPEG"},        {"tga", Tga(), "not a PNG or JPEG"},
        {"qoi", Qoi(), "not a PNG or JPEG"},        {"xpm", Xpm(), "not a PNG or JPEG"},
        {"pcx", Pcx(), "not a PNG or JPEG"},        {"ico", Ico(), "not a PNG or JPEG"},
        {"webp", Webp(), "not a PNG or JPEG"},      {"png", PngHeader(), "20000x20000 is outside"},
        {"jpeg", Jpeg(), "20000x20000 is outside"}, {"jpeg without a frame", JpegWithoutFrame(), "0x0 is outside"},
    };
    ASSERT_EQ(Bmp().size(), 154u);
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        EXPECT_EQ(Sprite::FromBytes(c.bytes.data(), c.bytes.size(), "Net"), nullptr) << c.name;
        EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 1u) << c.name;
        EXPECT_TRUE(log.Contains(c.why)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(Sprite::DecodedBytes(), 0u) << c.name;
    }
}

TEST(PictureBomb, HeadersAreReadWithinTheirBytes) {
    const Bytes png = Png(3, 2), jpeg = Jpeg();
    for (size_t n = 0; n <= png.size(); ++n) {
        const PictureHeader h = PictureHeader::Read(png.data(), n);
        if (n >= 24) {
            EXPECT_EQ(h.width, 3u) << n;
            EXPECT_EQ(h.height, 2u);
        }
        EXPECT_EQ(h.format == PictureHeader::Format::Png, n >= 8) << n;
    }
    for (size_t n = 0; n <= jpeg.size(); ++n) {
        const PictureHeader h = PictureHeader::Read(jpeg.data(), n);
        EXPECT_EQ(h.format == PictureHeader::Format::Jpeg, n >= 3) << n;
        if (n >= 13) {
            EXPECT_EQ(h.width, kHuge);
        }
    }
}

// The budget counts the pictures alive: a picture beyond what is left is refused with one line,
// and a picture let go gives its bytes back.
TEST(PictureBomb, AllPicturesTogetherStayWithinTheDecodeBudget) {
    const uint64_t before = Sprite::DecodeBudget();
    const uint64_t one = 64 * 64 * 4;
    Sprite::SetDecodeBudget(3 * one);
    const Bytes png = Png(64, 64);
    std::vector<SpritePtr> held;
    held.reserve(3);
    for (int i = 0; i < 3; ++i) held.push_back(Sprite::FromBytes(png.data(), png.size(), "Net"));
    for (const auto& s : held) EXPECT_NE(s, nullptr);
    EXPECT_EQ(Sprite::DecodedBytes(), 3 * one);
    {
        testing_support::LogCapture log;
        EXPECT_EQ(Sprite::FromBytes(png.data(), png.size(), "Net"), nullptr);
        EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 1u);
        EXPECT_TRUE(log.Contains("would take 16384 bytes"));
    }
    render::TexturePtr kept = held[0]->Texture();
    held.erase(held.begin());
    EXPECT_EQ(Sprite::DecodedBytes(), 3 * one) << "its texture is still held";
    kept.reset();
    EXPECT_EQ(Sprite::DecodedBytes(), 2 * one);
    EXPECT_NE(Sprite::FromBytes(png.data(), png.size(), "Net"), nullptr);
    held.clear();
    EXPECT_EQ(Sprite::DecodedBytes(), 0u);
    Sprite::SetDecodeBudget(before);
}

}  // namespace
}  // namespace engine::ui::testing
