/*
 * Checks the texture generators by reading single pixels or whole byte arrays: repeatable noise,
 * tiling, patterns with known colours, road markings and halving. Small sizes keep the expected
 * pixel positions easy to work out by hand. Where a pattern has sharp colours the bytes are
 * compared exactly; noise and asphalt paint are held to limits.
 */
#include "engine/render/TextureGen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using engine::Vec4;
using engine::render::AsphaltDesc;
using engine::render::Texture;
using engine::render::TextureGen;

namespace {

// Rows are stored one after another at four bytes a pixel, so the offset is (y * width + x) * 4.
// Nothing checks the range: x and y must lie inside the texture. The ints let callers subtract
// channels without wrapping.
std::array<int, 4> Pixel(const Texture& t, int x, int y) {
    const uint8_t* p = &t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(TextureGen, SameSeedSamePixelsOtherSeedOtherPixels) {
    const Vec4 a{0, 0, 0, 1}, b{1, 1, 1, 1};
    EXPECT_EQ(TextureGen::Noise(64, a, b, 7)->Pixels(), TextureGen::Noise(64, a, b, 7)->Pixels());
    EXPECT_NE(TextureGen::Noise(64, a, b, 7)->Pixels(), TextureGen::Noise(64, a, b, 8)->Pixels());
    AsphaltDesc d;
    d.width = d.height = 64;
    EXPECT_EQ(TextureGen::Asphalt(d)->Pixels(), TextureGen::Asphalt(d)->Pixels());
}

TEST(TextureGen, NoiseTilesAcrossItsEdges) {
    auto t = TextureGen::Noise(64, {0, 0, 0, 1}, {1, 1, 1, 1}, 3, 4, 3);
    // Neighbours across the wrap differ no more than neighbours inside.
    for (int y = 0; y < 64; y += 7) {
        // Columns 0 and 63 become neighbours when the texture repeats. Black to white noise is
        // grey, so looking at red is enough.
        const auto left = Pixel(*t, 0, y), right = Pixel(*t, 63, y);
        EXPECT_LT(std::abs(left[0] - right[0]), 40) << "row " << y;
    }
}

TEST(TextureGen, CheckerAlternatesCells) {
    auto t = TextureGen::Checker(8, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(Pixel(*t, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    // Two cells across 8 pixels are 4 pixels each: one step right changes the colour, and one more
    // step down changes it back.
    EXPECT_EQ(Pixel(*t, 4, 0), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(*t, 4, 4), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(t->filter, Texture::Filter::Nearest);
}

TEST(TextureGen, StripesRunTheChosenWay) {
    auto vertical = TextureGen::Stripes(16, 2, {1, 1, 1, 1}, {0, 0, 0, 1}, true);
    EXPECT_EQ(Pixel(*vertical, 0, 0), Pixel(*vertical, 0, 15));  // same column, same band
    // Four pixels across the stripes must already reach the other colour, while fifteen along them
    // must not.
    EXPECT_NE(Pixel(*vertical, 0, 0), Pixel(*vertical, 4, 0));
    auto horizontal = TextureGen::Stripes(16, 2, {1, 1, 1, 1}, {0, 0, 0, 1}, false);
    EXPECT_EQ(Pixel(*horizontal, 0, 0), Pixel(*horizontal, 15, 0));
    EXPECT_NE(Pixel(*horizontal, 0, 0), Pixel(*horizontal, 0, 4));
}

TEST(TextureGen, GradientRunsTopToBottom) {
    auto t = TextureGen::Gradient(2, 5, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(Pixel(*t, 1, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(*t, 0, 4), (std::array<int, 4>{0, 0, 255, 255}));
    // Row 2 of 0 to 4 is exactly halfway: 255 * 0.5 = 127.5, which rounds to 128.
    EXPECT_EQ(Pixel(*t, 0, 2), (std::array<int, 4>{128, 0, 128, 255}));
    EXPECT_EQ(t->wrap, Texture::Wrap::Clamp);
}

TEST(TextureGen, AsphaltHasEdgeLinesLaneDashesAndDarkSurface) {
    AsphaltDesc d;
    d.width = d.height = 200;
    d.lanes = 2;
    d.dashes = 1;
    // Without grain the paint and surface colours are even, so single pixels can be held to
    // limits.
    d.grain = 0;
    auto t = TextureGen::Asphalt(d);
    // The inset and line width are fractions of the texture's width; adding half the line's width
    // lands on the middle of the line.
    const int edgeX = static_cast<int>((d.edgeInset + d.edgeLineWidth * 0.5f) * 200);
    const auto edge = Pixel(*t, edgeX, 100);
    EXPECT_GT(edge[0], 200);  // yellow
    EXPECT_GT(edge[1], 150);
    EXPECT_LT(edge[2], 100);
    // Column 50 is the middle of the left lane, clear of both the edge line and the centre line at
    // column 100.
    const auto surface = Pixel(*t, 50, 100);
    EXPECT_LT(surface[0], 90);
    // The centre line is painted on the first part of each dash period and absent after it.
    EXPECT_GT(Pixel(*t, 100, 20)[0], 200);
    // One dash period fills all 200 rows, so row 20 falls in its painted start and row 180 in the
    // gap.
    EXPECT_LT(Pixel(*t, 100, 180)[0], 90);
}

TEST(TextureGen, HalfSizeAveragesEachBlockUnderATexel) {
    struct Case {
        int width, height;
        std::vector<uint8_t> rgba;
        int halfWidth, halfHeight;
        std::vector<uint8_t> half;
    };
    auto grey = [](std::initializer_list<uint8_t> values) {
        std::vector<uint8_t> out;
        for (uint8_t v : values) out.insert(out.end(), {v, v, v, 255});
        return out;
    };
    // In the second case the right block is (10 + 30 + 50 + 70) / 4 = 40. In the third, (200 +
    // 255) / 2 = 227.5 rounds up to 228. In the last, the odd row and column are dropped, leaving
    // (0 + 4 + 8 + 12) / 4 = 6.
    const Case cases[] = {
        {2, 2, grey({0, 100, 200, 100}), 1, 1, grey({100})},
        {4, 2, grey({0, 0, 10, 30, 0, 0, 50, 70}), 2, 1, grey({0, 40})},
        {1, 4, grey({10, 30, 200, 255}), 1, 2, grey({20, 228})},  // one column: pairs, rounded
        {3, 3, grey({0, 4, 99, 8, 12, 99, 99, 99, 99}), 1, 1, grey({6})},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> half;
        // The vector goes in empty, so HalfSize has to give it the right size itself.
        TextureGen::HalfSize(c.rgba.data(), c.width, c.height, half);
        EXPECT_EQ(half, c.half) << c.width << "x" << c.height;
        EXPECT_EQ(half.size(), static_cast<size_t>(c.halfWidth) * c.halfHeight * 4);
    }
}

}  // namespace
