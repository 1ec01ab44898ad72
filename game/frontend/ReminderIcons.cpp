/*
 * Draws a reminder's icon as a sprite by combining signed distances, negative inside a shape.
 * Glyph gives the distance for one kind on a 100-unit grid, joining parts with min and cutting
 * them with max against a negated distance. Make scales that grid to the pixel size and paints
 * from back to front: badge shadow, badge, rim, glyph shadow, glyph.
 */
#include "game/frontend/ReminderIcons.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ShapeArt.h"
#include "engine/ui/ShapeRaster.h"

namespace game {

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::shape;
using engine::services::SmallIcon;

namespace {

// The glyph of each kind on the 100 × 100 design grid (y down), as a signed distance.
float Glyph(SmallIcon icon, Vec2 q) {
    switch (icon) {
        case SmallIcon::heart: {
            const float lobes = std::min(SdCircle(q, {38, 42}, 14), SdCircle(q, {62, 42}, 14));
            return std::min(lobes, SdPolygon(q, {{25.5f, 49}, {74.5f, 49}, {50, 76}}));
        }
        case SmallIcon::bell: {
            float d = SdPolygon(q, {{38, 34}, {62, 34}, {70, 66}, {30, 66}});
            d = std::min(d, SdCircle(q, {50, 36}, 13));
            d = std::min(d, SdRoundBox(q, {50, 66}, {26, 4}, 3));
            d = std::min(d, SdCircle(q, {50, 74}, 6));
            return std::min(d, SdCircle(q, {50, 22}, 4));
        }
        case SmallIcon::clock: {
            // Taking abs of the circle's distance and subtracting 4.5 turns the disc into a ring,
            // here from radius 21.5 to 30.5.
            const float face = std::abs(SdCircle(q, {50, 50}, 26)) - 4.5f;
            const float hands =
                std::min(SdSegment(q, {50, 50}, {50, 33}, 3.5f), SdSegment(q, {50, 50}, {62, 56}, 3.5f));
            return std::min(face, hands);
        }
        case SmallIcon::event: {
            float d = SdRoundBox(q, {50, 54}, {25, 23}, 5);
            // Cuts the window out of the page; the day mark and the two binding pins are joined
            // afterwards so that the cut does not remove them.
            d = std::max(d, -SdRoundBox(q, {50, 60}, {19, 12}, 2));
            d = std::min(d, SdRoundBox(q, {42, 58}, {4, 4}, 1));
            d = std::min(d, SdSegment(q, {38, 26}, {38, 36}, 3.5f));
            return std::min(d, SdSegment(q, {62, 26}, {62, 36}, 3.5f));
        }
        case SmallIcon::message: {
            float d = SdRoundBox(q, {50, 52}, {27, 19}, 4);
            const float flap = std::min(SdSegment(q, {26, 37}, {50, 55}, 3), SdSegment(q, {74, 37}, {50, 55}, 3));
            // The flap's two strokes are carved out of the envelope, so the badge shows through
            // them.
            return std::max(d, -flap);
        }
        // Subtracting 2 grows the star by two units all round, which also softens its points.
        case SmallIcon::star: return SdPolygon(q, Star({50, 53}, 30, 13)) - 2;
    }
    // Reached only by a value outside the listed kinds, which gets a plain dot.
    return SdCircle(q, {50, 50}, 20);
}

}  // namespace

SpritePtr ReminderIcons::Make(SmallIcon icon, Vec4 badge, float size, float ppu) {
    // The side in pixels, at least 8: size 68 at 2 pixels per unit gives 136, and u is then 1.36
    // pixels per grid unit.
    const int n = std::max(8, static_cast<int>(std::ceil(size * ppu)));
    const float u = static_cast<float>(n) / 100.0f;
    // Captured by value, so the drawing does not depend on Make's arguments still being alive when
    // it runs.
    auto tex = ShapeRaster::Deferred(n, n, Vec3(badge), [=](ShapeRaster& ras) {
        // D turns pixels into grid units for the shapes; fill multiplies the distance by u again,
        // so edges and softness are measured in pixels at any size.
        auto D = [u](Vec2 p) { return p / u; };
        auto fill = [&](auto sdf, auto color, float soft = 0) {
            ras.Fill([&](Vec2 p) { return sdf(D(p)) * u; }, color, soft);
        };
        const Vec4 top = ShapeArt::Shade(badge, 0.18f), bottom = ShapeArt::Shade(badge, -0.2f);
        fill(
            [](Vec2 q) {
                // Sampling 3 units higher moves the circle 3 units down, which makes it a drop
                // shadow.
                return SdCircle(q - Vec2(0, 3), {50, 50}, 46);
            },
            [](Vec2) { return Vec4(0, 0, 0, 0.3f); }, 3 * u);
        fill([](Vec2 q) { return SdCircle(q, {50, 50}, 46); }, [&](Vec2 p) { return Mix(top, bottom, D(p).y / 100); });
        fill(
            [](Vec2 q) {
                // A rim from radius 42.5 to 45.5, just inside the badge's edge at 46.
                return std::abs(SdCircle(q, {50, 50}, 44)) - 1.5f;
            },
            [](Vec2) { return Vec4(1, 1, 1, 0.35f); });
        fill([=](Vec2 q) { return Glyph(icon, q - Vec2(0, 2.5f)); }, [](Vec2) { return Vec4(0, 0, 0, 0.25f); }, 2 * u);
        fill([=](Vec2 q) { return Glyph(icon, q); },
             [&](Vec2 p) { return Mix(Vec4(1), Vec4(0.88f, 0.92f, 0.98f, 1), D(p).y / 100); });
    });
    return Sprite::FromTexture(tex, {0, 0, float(n), float(n)}, Vec2(0.5f), Vec4(0), ppu);
}

}  // namespace game
