// Sprites from textures, files and bytes (downloaded pictures), and refusal of bad pictures.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include "engine/render/PictureCodec.h"
#include "engine/ui/PictureDecode.h"
#include "engine/ui/Sprite.h"
#include "support/WorldFixture.h"

namespace engine::ui::testing {
namespace {

// A real PNG made in memory: a w × h picture with a red top-left pixel, green elsewhere.
std::vector<uint8_t> MakePng(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const bool corner = x == 0 && y == 0;
            p[0] = corner ? 255 : 0, p[1] = corner ? 0 : 200, p[2] = 0, p[3] = 255;
        }
    std::vector<uint8_t> png = render::EncodePng(w, h, rgba.data());
    EXPECT_FALSE(png.empty());
    return png;
}

// A real JPEG made in memory: a w × h picture, red above its middle row and green below.
std::vector<uint8_t> MakeJpeg(int w, int h) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = y < h / 2 ? 220 : 0, p[1] = y < h / 2 ? 0 : 200, p[2] = 0;
        }
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0), 0);
    std::vector<uint8_t> jpeg(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

// PNG stores its integers most significant byte first: 5000 (0x1388) becomes 00 00 13 88.
void WriteBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

TEST(SpriteBytes, ValidPngDecodesWithItsPixelsAndCornerPivot) {
    const auto png = MakePng(7, 5);
    SpritePtr s = Sprite::FromBytes(png.data(), png.size(), "Net");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Texture()->Width(), 7);
    EXPECT_EQ(s->Texture()->Height(), 5);
    EXPECT_EQ(s->Rect().width, 7);
    EXPECT_EQ(s->Rect().height, 5);
    EXPECT_EQ(s->Pivot(), Vec2(0));
    const auto& px = s->Texture()->Pixels();
    EXPECT_EQ(px[0], 255);  // top-left red: rows stay top to bottom
    EXPECT_EQ(px[1], 0);
    // Pixel (1, 1) is number 1 * 7 + 1 = 8 in a picture 7 wide, at four bytes a pixel; + 1 picks
    // green.
    EXPECT_EQ(px[4 * 8 + 1], 200);  // (1, 1) green
}

TEST(SpriteBytes, ValidJpegDecodesWithItsColours) {
    const auto jpeg = MakeJpeg(16, 16);
    SpritePtr s = Sprite::FromBytes(jpeg.data(), jpeg.size(), "Net");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Size(), Vec2(16, 16));
    const auto& px = s->Texture()->Pixels();
    auto near = [](int value, int want) { return std::abs(value - want) <= 12; };
    EXPECT_TRUE(near(px[0], 220) && near(px[1], 0) && px[3] == 255) << int(px[0]) << "," << int(px[1]);
    const size_t bottom = size_t(15 * 16) * 4;
    EXPECT_TRUE(near(px[bottom], 0) && near(px[bottom + 1], 200)) << int(px[bottom]) << "," << int(px[bottom + 1]);
}

// Downloaded bytes are decoded on a worker; the handle is done once the worker finished.
PictureDecodePtr Finished(PictureDecodePtr d) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d->IsDone() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    return d;
}

TEST(PictureDecode, DecodesOnAWorkerAsFromBytesDoes) {
    const auto png = MakePng(7, 5);
    const PictureDecodePtr d = Finished(PictureDecode::Start(std::string(png.begin(), png.end()), "Net"));
    ASSERT_TRUE(d->IsDone());
    ASSERT_NE(d->Picture(), nullptr);
    EXPECT_EQ(d->Picture()->Rect().width, 7);
    EXPECT_EQ(d->Picture()->Rect().height, 5);
    EXPECT_EQ(d->Picture()->Pivot(), Vec2(0));
    EXPECT_EQ(d->Picture()->Texture()->Pixels()[0], 255);
}

TEST(PictureDecode, BytesThatAreNoPictureGiveNone) {
    for (const std::string& bytes : {std::string(), std::string("<html>not found</html>"), std::string(300, 'x')}) {
        const PictureDecodePtr d = Finished(PictureDecode::Start(bytes, "Net"));
        EXPECT_TRUE(d->IsDone()) << bytes;
        EXPECT_EQ(d->Picture(), nullptr) << bytes;
    }
}

// Holds a function rather than the bytes, so a picture is built when its test runs, not while the
// suite is being registered.
struct BadCase {
    const char* name;
    std::vector<uint8_t> (*make)();
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> Garbage() {
    std::vector<uint8_t> g(500);
    for (size_t i = 0; i < g.size(); ++i) g[i] = uint8_t(i * 37 + 11);
    return g;
}
std::vector<uint8_t> Empty() { return {}; }
std::vector<uint8_t> Oversize() {  // a valid small PNG whose header claims 5000 × 10
    auto png = MakePng(4, 4);
    WriteBe32(&png[16], 5000);
    WriteBe32(&png[20], 10);
    return png;
}
std::vector<uint8_t> ZeroWidth() {
    auto png = MakePng(4, 4);
    WriteBe32(&png[16], 0);
    return png;
}
std::vector<uint8_t> Truncated() {
    auto png = MakePng(64, 64);
    png.resize(png.size() / 2);
    return png;
}
std::vector<uint8_t> TruncatedJpeg() {
    auto jpeg = MakeJpeg(64, 64);
    jpeg.resize(jpeg.size() * 2 / 3);
    return jpeg;
}
// A JPEG whose Huffman table lists 272 codes where a table holds 256: a decoder that trusts the
// counts writes past its table.
std::vector<uint8_t> HuffmanTableOverrun() {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0, 3, 0, 4, 3};
    for (uint8_t c = 1; c <= 3; ++c) b.push_back(c), b.push_back(0x11), b.push_back(0);
    const size_t codes = 16 * 17;
    const size_t length = 2 + 1 + 16 + codes;
    b.insert(b.end(), {0xFF, 0xC4, uint8_t(length >> 8), uint8_t(length), 0x00});
    b.insert(b.end(), 16, 17);
    b.insert(b.end(), codes, 0);
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}
std::vector<uint8_t> HtmlErrorPage() {
    const char* page = "<html><body>404 Not Found</body></html>";
    return std::vector<uint8_t>(page, page + std::strlen(page));
}

class BadPicture : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPicture, IsRefusedWithOneLogLine) {
    testing_support::LogCapture log;
    const auto bytes = GetParam().make();
    EXPECT_EQ(Sprite::FromBytes(bytes.data(), bytes.size(), "Net"), nullptr);
    // Exactly one: a refusal logged at two levels of the loading path would fail here as well as a
    // silent one.
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 1u);
    EXPECT_TRUE(log.Contains("picture"));
}

INSTANTIATE_TEST_SUITE_P(Pictures, BadPicture,
                         ::testing::Values(BadCase{"Garbage", Garbage}, BadCase{"Empty", Empty},
                                           BadCase{"Oversize", Oversize}, BadCase{"ZeroWidth", ZeroWidth},
                                           BadCase{"Truncated", Truncated}, BadCase{"Html", HtmlErrorPage},
                                           BadCase{"TruncatedJpeg", TruncatedJpeg},
                                           BadCase{"HuffmanTableOverrun", HuffmanTableOverrun}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The size is 10 so that the null pointer, not an empty length, is what gets refused.
TEST(SpriteBytes, NullDataIsRefused) { EXPECT_EQ(Sprite::FromBytes(nullptr, 10), nullptr); }

TEST(SpriteFile, LoadsAFileAndRefusesAMissingOne) {
    const auto png = MakePng(3, 2);
    const std::string path = ::testing::TempDir() + "sprite_test.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    SpritePtr s = Sprite::Load(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Size(), Vec2(3, 2));
    std::remove(path.c_str());
    // Capturing starts after the good load, so the count covers the missing file alone.
    testing_support::LogCapture log;
    EXPECT_EQ(Sprite::Load(path), nullptr);
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 1u);
}

TEST(SpriteTexture, RegionPivotBorderAndUv) {
    auto tex = std::make_shared<render::Texture>(200, 100);
    // The region is 100 x 50 texture pixels at 2 per unit, so 50 x 25 units. Its UVs are fractions
    // of the texture: 50 / 200 = 0.25 and 20 / 100 = 0.2 for the origin.
    SpritePtr s = Sprite::FromTexture(tex, {50, 20, 100, 50}, {0, 0}, Vec4(8), 2);
    EXPECT_EQ(s->Pivot(), Vec2(0));
    EXPECT_TRUE(s->HasBorder());
    EXPECT_EQ(s->Size(), Vec2(50, 25));
    const auto uv = s->Uv();
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.y, 0.2f);
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, 0.5f);
}

}  // namespace
}  // namespace engine::ui::testing
