#pragma once
// A premultiplied float canvas that shapes are drawn into by signed distance, with antialiased or
// soft edges, and the signed distances of the usual shapes. The UI's panels and the game's icons are
// drawn with it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::ui {

namespace shape {

inline constexpr float kPi = std::numbers::pi_v<float>;

// Signed distances (negative inside), in the units of their arguments.

inline float SdCircle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

inline float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    r = std::min({r, half.x, half.y});
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

inline float SdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

inline float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Ring of radius `r` and thickness `t` between angles a0..a1 (radians, y down: clockwise on screen).
inline float SdArc(Vec2 p, Vec2 c, float r, float t, float a0, float a1) {
    const Vec2 q = p - c;
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += 2 * kPi;
    if (a <= a1) return std::abs(glm::length(q) - r) - t * 0.5f;
    const Vec2 e0 = c + r * Vec2(std::cos(a0), std::sin(a0)), e1 = c + r * Vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - t * 0.5f;
}

inline float SdEllipse(Vec2 p, Vec2 c, Vec2 r) {  // close enough for small note heads
    const Vec2 q = (p - c) / r;
    return (glm::length(q) - 1) * std::min(r.x, r.y);
}

inline std::vector<Vec2> Star(Vec2 c, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + float(i) * kPi / 5;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

inline Vec2 Rotate(Vec2 p, float a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

inline float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

inline Vec4 Mix(Vec4 a, Vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace shape

class ShapeRaster {
public:
    ShapeRaster(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, Vec4(0)) {}
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Covers pixels by `sdf` (pixel units) with colour(p), over what is there. `soft` > 0 blurs the edge
    // over that many pixels (shadows); otherwise the edge is antialiased over one pixel.
    template <class Sdf, class Color>
    void Fill(Sdf sdf, Color color, float soft = 0) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Vec2 p(x + 0.5f, y + 0.5f);
                const float d = sdf(p);
                const float cov = soft > 0 ? 1 - shape::Smoothstep(-soft, soft, d) : std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cov <= 0) continue;
                const Vec4 c = color(p);
                const float a = c.w * cov;
                Vec4& o = px_[size_t(y) * w_ + x];
                o = Vec4(Vec3(c) * a + Vec3(o) * (1 - a), a + o.w * (1 - a));
            }
    }

    // Straight-alpha RGBA8. Transparent pixels take `bleed` so linear filtering shows no dark fringe.
    render::TexturePtr ToTexture(Vec3 bleed) const;
    // A w × h texture that runs `draw` on a fresh canvas the first time its pixels are needed.
    static render::TexturePtr Deferred(int w, int h, Vec3 bleed, std::function<void(ShapeRaster&)> draw);

private:
    int w_, h_;
    std::vector<Vec4> px_;
};

}  // namespace engine::ui
