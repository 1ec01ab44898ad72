#include "game/frontend/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ShapeArt.h"
#include "engine/ui/ShapeRaster.h"
#include "game/frontend/GameIcons.h"

namespace game {

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::shape;

render::TexturePtr AppIcon::Make(int pixels) {
    const int n = std::max(8, pixels);
    const float u = static_cast<float>(n) / 100.0f;  // pixels per unit of the 100 × 100 design grid
    auto D = [u](Vec2 p) { return p / u; };
    ShapeRaster ras(n, n);
    auto fill = [&](auto sdf, auto color) { ras.Fill([&](Vec2 p) { return sdf(D(p)) * u; }, color); };

    // The tile: the menu's sky, light above and deep below.
    auto tile = [](Vec2 q) { return SdRoundBox(q, {50, 50}, {48, 48}, 18); };
    const Vec4 skyTop = ShapeArt::Hex(0x7FD4FF), skyBottom = ShapeArt::Hex(0x1E6FD9);
    fill(tile, [&](Vec2 p) { return Mix(skyTop, skyBottom, D(p).y / 100.0f); });
    // The road deck rising to the right on its pillars, with its centre line.
    auto deck = [](Vec2 q) { return SdPolygon(q, {{-2, 84}, {102, 62}, {102, 74}, {-2, 96}}); };
    auto inTile = [&](auto sdf) { return [=](Vec2 q) { return std::max(sdf(q), tile(q)); }; };
    for (const float x : {22.0f, 62.0f}) {
        const float top = 84 - (x + 2) * 22 / 104;
        fill(inTile([=](Vec2 q) {
                 return SdRoundBox(q, {x, top + 20}, {4, 20}, 1);
             }),
             [](Vec2) { return ShapeArt::Hex(0x35507A); });
    }
    fill(inTile(deck), [](Vec2) { return ShapeArt::Hex(0x3B4452); });
    fill(inTile([](Vec2 q) {
             return SdSegment(q, {4, 89}, {96, 69.5f}, 1.2f);
         }),
         [](Vec2) { return ShapeArt::Hex(0xFFD54A); });

    // The icon set's car, in the game's red, on the deck.
    const int carPixels = std::max(8, static_cast<int>(std::lround(0.66f * static_cast<float>(n))));
    const auto car = GameIcons::Make(Icon::Car, static_cast<float>(carPixels), 1);
    const render::Texture& carTex = *car->Texture();
    const std::vector<uint8_t>& carPx = carTex.Pixels();
    const Vec2 origin = Vec2(17, 13) * u;
    const Vec4 red = ShapeArt::Hex(0xE8413A);
    ras.Fill(
        [&](Vec2 p) {
            const Vec2 q = p - origin;
            return q.x >= 0 && q.y >= 0 && q.x < static_cast<float>(carTex.Width()) &&
                           q.y < static_cast<float>(carTex.Height())
                       ? -1.0f
                       : 1.0f;
        },
        [&](Vec2 p) {
            const Vec2 q = p - origin;
            const size_t i =
                (static_cast<size_t>(q.y) * static_cast<size_t>(carTex.Width()) + static_cast<size_t>(q.x)) * 4;
            const Vec4 c = Vec4(carPx[i], carPx[i + 1], carPx[i + 2], carPx[i + 3]) / 255.0f;
            return Vec4(Vec3(c) * Vec3(red), c.w);
        });
    // A bright rim keeps the tile apart from a dark panel.
    fill([&](Vec2 q) { return std::abs(tile(q) + 1.2f) - 1.2f; }, [](Vec2) { return Vec4(1, 1, 1, 0.35f); });
    return ras.ToTexture(Vec3(skyBottom));
}

}  // namespace game
