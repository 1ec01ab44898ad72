/*
 * Each sprite function turns canvas units into pixels, hands ShapeRaster a drawing function to run
 * later, and wraps the texture in a Sprite with its nine-slice border. Layers are painted back to
 * front, so the order of the Fill calls decides what covers what. Distances are negative inside a
 * shape; std::max of two distances intersects the shapes, and negating one keeps its outside.
 */
#include "engine/ui/ShapeArt.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ShapeRaster.h"

namespace engine::ui {

using namespace shape;

// Bits above the low 24 are ignored: 0xFF8000 gives about (1, 0.502, 0).
Vec4 ShapeArt::Hex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

Vec4 ShapeArt::Shade(Vec4 c, float amount) {
    const Vec3 target = amount < 0 ? Vec3(0) : Vec3(1);
    // Amounts beyond 1 either way stop at pure black or white. A channel of 0.5 becomes 0.4 at
    // -0.2 and 0.6 at 0.2.
    const Vec3 rgb = glm::mix(Vec3(c), target, std::min(1.0f, std::abs(amount)));
    return Vec4(rgb, c.w);
}

SpritePtr ShapeArt::Panel(const PanelStyle& s) {
    const float k = s.pixelsPerUnit;
    const float r = std::max(1.0f, s.radius * k), lip = std::max(0.0f, s.lip * k), ow = s.outlineWidth * k;
    // The stretched middle is kept tall enough to carry the gradient and the gloss smoothly.
    const int w = int(std::ceil(2 * r + 8));
    const int faceH = int(std::ceil(2 * r + 48));
    const int h = faceH + int(std::ceil(lip));
    // The style is captured by value because drawing happens after Panel has returned, when the
    // caller's PanelStyle may be gone. The inner lambdas can capture by reference, as Fill calls
    // them at once.
    auto tex = ShapeRaster::Deferred(w, h, Vec3(s.bottom), [=](ShapeRaster& ras) {
        const Vec2 faceC(w * 0.5f, faceH * 0.5f), half(w * 0.5f, faceH * 0.5f);
        auto face = [&](Vec2 p) { return SdRoundBox(p, faceC, half, r); };
        // The lip is the face's own shape moved down and painted first, so the face hides all but
        // the band at the bottom.
        if (lip > 0) {
            const Vec2 lipC(w * 0.5f, faceH * 0.5f + lip);
            ras.Fill([&](Vec2 p) { return SdRoundBox(p, lipC, half, r); }, [&](Vec2) { return s.lipColor; });
        }
        ras.Fill(face, [&](Vec2 p) { return Mix(s.top, s.bottom, p.y / float(faceH)); });
        // The band is kept 2 * k pixels inside the face edge. Its opacity falls from `gloss` at
        // the top to 0.4 of that at mid-height.
        if (s.gloss > 0) {
            // A light band over the upper half, fading out towards its lower edge.
            ras.Fill([&](Vec2 p) { return std::max(face(p) + 2 * k, p.y - faceH * 0.5f); },
                     [&](Vec2 p) { return Vec4(1, 1, 1, s.gloss * (1 - 0.6f * p.y / (faceH * 0.5f))); });
        }
        if (s.highlight > 0) {
            // A thin bright line just inside the top edge.
            const float t = std::max(1.5f, 1.2f * k);
            ras.Fill(
                [&](Vec2 p) {
                    // Three limits meet here: half a pixel inside the outline, at most `t` pixels
                    // thick, and above 1.2 radii, where the fade reaches zero.
                    return std::max({face(p) + ow + 0.5f, -(face(p) + ow + 0.5f + t), p.y - r * 1.2f});
                },
                [&](Vec2 p) { return Vec4(1, 1, 1, s.highlight * (1 - std::clamp(p.y / (r * 1.2f), 0.0f, 1.0f))); });
        }
        if (ow > 0) {
            ras.Fill(
                [&](Vec2 p) {
                    const float d = face(p);
                    // Keeps depths from 0 to `ow`, so the outline lies within the edge and the
                    // image needs no extra room.
                    return std::max(d, -(d + ow));
                },
                [&](Vec2) { return s.outlineColor; });
            if (lip > 0) {
                const Vec2 lipC(w * 0.5f, faceH * 0.5f + lip);
                ras.Fill(
                    [&](Vec2 p) {
                        const float d = SdRoundBox(p, lipC, half, r);
                        // The last term drops what lies under the face but keeps half a pixel of
                        // overlap, so no gap shows at the seam.
                        return std::max({d, -(d + ow), -face(p) - 0.5f});
                    },
                    [&](Vec2) { return s.outlineColor; });
            }
        }
    });
    // The border must hold the whole corner curve, and its last component the lip as well. Radius
    // 22 at 2 pixels per unit gives r = 44, a 96 pixel width and 45 pixel borders, leaving 6
    // columns to stretch.
    const float b = std::ceil(r + 1);
    return Sprite::FromTexture(tex, {0, 0, float(w), float(h)}, Vec2(0.5f), Vec4(b, b, b, b + std::ceil(lip)), k);
}

SpritePtr ShapeArt::Shadow(float radius, float blur, float opacity, float ppu) {
    const float r = radius * ppu, bl = std::max(1.0f, blur * ppu);
    const int w = int(std::ceil(2 * (r + 2 * bl) + 8)), h = w;
    auto tex = ShapeRaster::Deferred(w, h, Vec3(0), [=](ShapeRaster& ras) {
        // The shape's edge sits `bl` pixels inside the image, exactly where the outward fade
        // reaches zero, so the blur is not cut off. Radius 22 and blur 10 at 2 pixels per unit
        // give a 176 pixel image with the edge 20 pixels in.
        const Vec2 c(w * 0.5f, h * 0.5f), half(w * 0.5f - bl, h * 0.5f - bl);
        ras.Fill([&](Vec2 p) { return SdRoundBox(p, c, half, r); }, [&](Vec2) { return Vec4(0, 0, 0, opacity); }, bl);
    });
    // Covers the outward fade, the corner curve and the inward fade, so only uniform pixels are
    // stretched along each axis.
    const float b = std::ceil(r + 2 * bl);
    return Sprite::FromTexture(tex, {0, 0, float(w), float(h)}, Vec2(0.5f), Vec4(b), ppu);
}

SpritePtr ShapeArt::Circle(float diameter, Vec4 top, Vec4 bottom, float ringWidth, Vec4 ring, float ppu) {
    const int n = std::max(2, int(std::ceil(diameter * ppu)));
    auto tex = ShapeRaster::Deferred(n, n, Vec3(bottom), [=](ShapeRaster& ras) {
        const Vec2 c(n * 0.5f);
        // The half pixel leaves room for the antialiased rim, which would otherwise be clipped
        // where the disc meets the image sides.
        const float r = n * 0.5f - 0.5f;
        ras.Fill([&](Vec2 p) { return SdCircle(p, c, r); }, [&](Vec2 p) { return Mix(top, bottom, p.y / n); });
        if (ringWidth > 0) {
            const float rw = ringWidth * ppu;
            ras.Fill(
                [&](Vec2 p) {
                    const float d = SdCircle(p, c, r);
                    return std::max(d, -(d + rw));
                },
                [&](Vec2) { return ring; });
        }
    });
    return Sprite::FromTexture(tex, {0, 0, float(n), float(n)}, Vec2(0.5f), Vec4(0), ppu);
}

SpritePtr ShapeArt::Backdrop(Vec4 top, Vec4 bottom, Vec4 glow) {
    const int w = 256, h = 144;
    auto tex = ShapeRaster::Deferred(w, h, Vec3(bottom), [=](ShapeRaster& ras) {
        // A constant distance of -1 gives every pixel full coverage.
        ras.Fill([](Vec2) { return -1.0f; }, [&](Vec2 p) { return Mix(top, bottom, p.y / h); });
        ras.Fill([](Vec2) { return -1.0f; },
                 [&](Vec2 p) {
                     // The glow's centre lies above the image, at y = -21.6, with a vertical
                     // radius of 129.6. At the top centre it has 5/6 of its alpha, and it is gone
                     // by y = 108.
                     const Vec2 q = (p - Vec2(w * 0.5f, -h * 0.15f)) / Vec2(w * 0.55f, h * 0.9f);
                     return Vec4(Vec3(glow), glow.w * std::clamp(1 - glm::length(q), 0.0f, 1.0f));
                 });
    });
    return Sprite::FromTexture(tex, {0, 0, float(w), float(h)}, Vec2(0.5f), Vec4(0), 1);
}

}  // namespace engine::ui
