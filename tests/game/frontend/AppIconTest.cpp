// The desktop icon at the icon theme's sizes: the size asked for, a rounded tile (clear corners, an
// opaque middle) and the car in the game's red standing out of the sky at every size.
#include "game/frontend/AppIcon.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

using engine::Vec4;

Vec4 PixelOf(const engine::render::Texture& t, int x, int y) {
    const uint8_t* p =
        &t.Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.Width()) + static_cast<size_t>(x)) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

TEST(AppIcon, EveryThemeSizeIsATileWithTheRedCar) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const auto icon = game::AppIcon::Make(size);
        const engine::render::Texture& t = *icon;
        ASSERT_EQ(t.Width(), size);
        ASSERT_EQ(t.Height(), size);
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_LT(PixelOf(t, x, y).w, 0.1f) << size << " px: corner " << x << "," << y;
        EXPECT_GT(PixelOf(t, size / 2, size / 8).w, 0.95f) << size << " px: the tile's top";
        EXPECT_GT(PixelOf(t, size / 8, size / 2).w, 0.95f) << size << " px: the tile's side";
        int red = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Vec4 c = PixelOf(t, x, y);
                red += c.r > 0.6f && c.g < 0.4f && c.b < 0.4f;
            }
        EXPECT_GT(red, size * size / 12) << size << " px: the car";
    }
}

}  // namespace
