#include "engine/ui/ShapeArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine::ui {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- signed distances (negative inside), in the units of their arguments -----------------------

float SdCircle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    r = std::min({r, half.x, half.y});
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Ring of radius `r` and thickness `t` between angles a0..a1 (radians, y down: clockwise on screen).
float SdArc(Vec2 p, Vec2 c, float r, float t, float a0, float a1) {
    const Vec2 q = p - c;
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += 2 * kPi;
    if (a <= a1) return std::abs(glm::length(q) - r) - t * 0.5f;
    const Vec2 e0 = c + r * Vec2(std::cos(a0), std::sin(a0)), e1 = c + r * Vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - t * 0.5f;
}

float SdEllipse(Vec2 p, Vec2 c, Vec2 r) {  // close enough for small note heads
    const Vec2 q = (p - c) / r;
    return (glm::length(q) - 1) * std::min(r.x, r.y);
}

std::vector<Vec2> Star(Vec2 c, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + float(i) * kPi / 5;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

Vec2 Rotate(Vec2 p, float a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// --- a premultiplied float canvas -------------------------------------------------------------

class Raster {
public:
    Raster(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, Vec4(0)) {}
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
                const float cov = soft > 0 ? 1 - Smoothstep(-soft, soft, d) : std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cov <= 0) continue;
                const Vec4 c = color(p);
                const float a = c.w * cov;
                Vec4& o = px_[size_t(y) * w_ + x];
                o = Vec4(Vec3(c) * a + Vec3(o) * (1 - a), a + o.w * (1 - a));
            }
    }

    // Straight-alpha RGBA8. Transparent pixels take `bleed` so linear filtering shows no dark fringe.
    render::TexturePtr ToTexture(Vec3 bleed) const {
        auto t = std::make_shared<render::Texture>(w_, h_);
        auto& out = t->MutablePixels();
        for (size_t i = 0; i < px_.size(); ++i) {
            const Vec4& c = px_[i];
            const Vec3 rgb = c.w > 1e-4f ? Vec3(c) / c.w : bleed;
            out[i * 4 + 0] = uint8_t(std::lround(std::clamp(rgb.x, 0.0f, 1.0f) * 255));
            out[i * 4 + 1] = uint8_t(std::lround(std::clamp(rgb.y, 0.0f, 1.0f) * 255));
            out[i * 4 + 2] = uint8_t(std::lround(std::clamp(rgb.z, 0.0f, 1.0f) * 255));
            out[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.w, 0.0f, 1.0f) * 255));
        }
        t->mipmaps = false;
        t->wrap = render::Texture::Wrap::Clamp;
        t->MarkChanged();
        return t;
    }

private:
    int w_, h_;
    std::vector<Vec4> px_;
};

Vec4 Mix(Vec4 a, Vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Gold used by coins, stars and trophies.
const Vec4 kGoldTop = ShapeArt::Hex(0xFFE16A), kGoldBottom = ShapeArt::Hex(0xF7A21B);
const Vec4 kGoldRim = ShapeArt::Hex(0xD9820A), kGoldDark = ShapeArt::Hex(0x9A5400);

}  // namespace

Vec4 ShapeArt::Hex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

Vec4 ShapeArt::Shade(Vec4 c, float amount) {
    const Vec3 target = amount < 0 ? Vec3(0) : Vec3(1);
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
    Raster ras(w, h);
    const Vec2 faceC(w * 0.5f, faceH * 0.5f), half(w * 0.5f, faceH * 0.5f);
    auto face = [&](Vec2 p) { return SdRoundBox(p, faceC, half, r); };
    if (lip > 0) {
        const Vec2 lipC(w * 0.5f, faceH * 0.5f + lip);
        ras.Fill([&](Vec2 p) { return SdRoundBox(p, lipC, half, r); }, [&](Vec2) { return s.lipColor; });
    }
    ras.Fill(face, [&](Vec2 p) { return Mix(s.top, s.bottom, p.y / float(faceH)); });
    if (s.gloss > 0) {
        // A light band over the upper half, fading out towards its lower edge.
        ras.Fill([&](Vec2 p) { return std::max(face(p) + 2 * k, p.y - faceH * 0.5f); },
                 [&](Vec2 p) { return Vec4(1, 1, 1, s.gloss * (1 - 0.6f * p.y / (faceH * 0.5f))); });
    }
    if (s.highlight > 0) {
        // A thin bright line just inside the top edge.
        const float t = std::max(1.5f, 1.2f * k);
        ras.Fill([&](Vec2 p) { return std::max({face(p) + ow + 0.5f, -(face(p) + ow + 0.5f + t), p.y - r * 1.2f}); },
                 [&](Vec2 p) { return Vec4(1, 1, 1, s.highlight * (1 - std::clamp(p.y / (r * 1.2f), 0.0f, 1.0f))); });
    }
    if (ow > 0) {
        ras.Fill([&](Vec2 p) { const float d = face(p); return std::max(d, -(d + ow)); }, [&](Vec2) { return s.outlineColor; });
        if (lip > 0) {
            const Vec2 lipC(w * 0.5f, faceH * 0.5f + lip);
            ras.Fill([&](Vec2 p) {
                const float d = SdRoundBox(p, lipC, half, r);
                return std::max({d, -(d + ow), -face(p) - 0.5f});
            }, [&](Vec2) { return s.outlineColor; });
        }
    }
    auto tex = ras.ToTexture(Vec3(s.bottom));
    const float b = std::ceil(r + 1);
    return Sprite::FromTexture(tex, {0, 0, float(w), float(h)}, Vec2(0.5f), Vec4(b, b, b, b + std::ceil(lip)), k);
}

SpritePtr ShapeArt::Shadow(float radius, float blur, float opacity, float ppu) {
    const float r = radius * ppu, bl = std::max(1.0f, blur * ppu);
    const int w = int(std::ceil(2 * (r + 2 * bl) + 8)), h = w;
    Raster ras(w, h);
    const Vec2 c(w * 0.5f, h * 0.5f), half(w * 0.5f - bl, h * 0.5f - bl);
    ras.Fill([&](Vec2 p) { return SdRoundBox(p, c, half, r); }, [&](Vec2) { return Vec4(0, 0, 0, opacity); }, bl);
    const float b = std::ceil(r + 2 * bl);
    return Sprite::FromTexture(ras.ToTexture(Vec3(0)), {0, 0, float(w), float(h)}, Vec2(0.5f), Vec4(b), ppu);
}

SpritePtr ShapeArt::Circle(float diameter, Vec4 top, Vec4 bottom, float ringWidth, Vec4 ring, float ppu) {
    const int n = std::max(2, int(std::ceil(diameter * ppu)));
    Raster ras(n, n);
    const Vec2 c(n * 0.5f);
    const float r = n * 0.5f - 0.5f;
    ras.Fill([&](Vec2 p) { return SdCircle(p, c, r); }, [&](Vec2 p) { return Mix(top, bottom, p.y / n); });
    if (ringWidth > 0) {
        const float rw = ringWidth * ppu;
        ras.Fill([&](Vec2 p) { const float d = SdCircle(p, c, r); return std::max(d, -(d + rw)); }, [&](Vec2) { return ring; });
    }
    return Sprite::FromTexture(ras.ToTexture(Vec3(bottom)), {0, 0, float(n), float(n)}, Vec2(0.5f), Vec4(0), ppu);
}

SpritePtr ShapeArt::Backdrop(Vec4 top, Vec4 bottom, Vec4 glow) {
    const int w = 256, h = 144;
    Raster ras(w, h);
    ras.Fill([](Vec2) { return -1.0f; }, [&](Vec2 p) { return Mix(top, bottom, p.y / h); });
    ras.Fill([](Vec2) { return -1.0f; }, [&](Vec2 p) {
        const Vec2 q = (p - Vec2(w * 0.5f, -h * 0.15f)) / Vec2(w * 0.55f, h * 0.9f);
        return Vec4(Vec3(glow), glow.w * std::clamp(1 - glm::length(q), 0.0f, 1.0f));
    });
    auto tex = ras.ToTexture(Vec3(bottom));
    return Sprite::FromTexture(tex, {0, 0, float(w), float(h)}, Vec2(0.5f), Vec4(0), 1);
}

// Icons are designed on a 100 × 100 grid (y down) and scaled to the texture.
SpritePtr ShapeArt::MakeIcon(Icon icon, float size, float ppu) {
    const int n = std::max(8, int(std::ceil(size * ppu)));
    const float u = n / 100.0f;  // pixels per design unit
    Raster ras(n, n);
    auto D = [u](Vec2 p) { return p / u; };  // pixel → design position

    // Shapes drawn in a given colour: `sdf` works in design units.
    auto fill = [&](auto sdf, auto color) { ras.Fill([&](Vec2 p) { return sdf(D(p)) * u; }, color); };
    auto shadowOf = [&](auto sdf) {
        ras.Fill([&](Vec2 p) { return sdf(D(p) - Vec2(0, 3.5f)) * u; }, [](Vec2) { return Vec4(0, 0, 0, 0.28f); }, 2.5f * u);
    };
    auto whiteShaded = [&](Vec2 p) { return Mix(Vec4(1, 1, 1, 1), Vec4(0.86f, 0.88f, 0.92f, 1), D(p).y / 100.0f); };
    auto gold = [&](Vec2 p) { return Mix(kGoldTop, kGoldBottom, (D(p).y - 10) / 80.0f); };
    auto gloss = [&](auto sdf, float cy) {  // a bright upper band inside a shape
        fill([&](Vec2 q) { return std::max(sdf(q) + 4.0f, q.y - cy); },
             [&](Vec2 p) { return Vec4(1, 1, 1, 0.35f * std::clamp(1 - D(p).y / cy, 0.0f, 1.0f) + 0.05f); });
    };
    auto ring = [](auto sdf, float w) { return [sdf, w](Vec2 q) { const float d = sdf(q); return std::max(d, -(d + w)); }; };
    auto mono = [&](auto sdf) {
        shadowOf(sdf);
        fill(sdf, whiteShaded);
    };

    switch (icon) {
        case Icon::Coin: {
            auto outer = [](Vec2 q) { return SdCircle(q, {50, 50}, 46); };
            auto inner = [](Vec2 q) { return SdCircle(q, {50, 50}, 35); };
            const auto star = Star({50, 52}, 22, 9.5f);
            shadowOf(outer);
            fill(outer, [&](Vec2 p) { return Mix(kGoldRim, kGoldDark, D(p).y / 100.0f); });
            fill(inner, gold);
            fill([&](Vec2 q) { return SdPolygon(q, star) - 1; }, [&](Vec2) { return Vec4(ShapeArt::Shade(kGoldRim, -0.05f)); });
            fill([&](Vec2 q) { return SdPolygon(q - Vec2(0, -1.5f), star) + 0.5f; }, [&](Vec2 p) {
                return Mix(ShapeArt::Hex(0xFFF2B0), kGoldTop, (D(p).y - 30) / 40.0f);
            });
            fill(ring(outer, 2.5f), [](Vec2) { return Vec4(ShapeArt::Hex(0x7A4200, 0.7f)); });
            fill([](Vec2 q) { return SdEllipse(q, {36, 28}, {12, 7}); }, [](Vec2) { return Vec4(1, 1, 1, 0.45f); });
            break;
        }
        case Icon::StarFilled:
        case Icon::StarEmpty: {
            const auto star = Star({50, 54}, 47, 21);
            auto shape = [&](Vec2 q) { return SdPolygon(q, star) - 3; };
            shadowOf(shape);
            if (icon == Icon::StarFilled) {
                fill(shape, gold);
                gloss(shape, 46);
                fill(ring(shape, 3.5f), [](Vec2) { return Vec4(ShapeArt::Hex(0xB86A00, 0.9f)); });
            } else {
                fill(shape, [](Vec2) { return Vec4(0.12f, 0.16f, 0.28f, 0.45f); });
                fill(ring(shape, 3.5f), [](Vec2) { return Vec4(1, 1, 1, 0.55f); });
            }
            break;
        }
        case Icon::Trophy: {
            auto bowl = [](Vec2 q) { return std::max(SdCircle(q, {50, 20}, 31), 15 - q.y); };
            auto cup = [&](Vec2 q) {
                float d = bowl(q);
                d = std::min(d, SdArc(q, {22, 30}, 12, 7, kPi * 0.5f, kPi * 1.75f));
                d = std::min(d, SdArc(q, {78, 30}, 12, 7, -kPi * 0.75f, kPi * 0.5f));
                d = std::min(d, SdRoundBox(q, {50, 59}, {6, 10}, 2));
                d = std::min(d, SdRoundBox(q, {50, 74}, {17, 6}, 3));
                d = std::min(d, SdRoundBox(q, {50, 86}, {26, 7}, 3));
                return d;
            };
            shadowOf(cup);
            fill(cup, gold);
            fill([&](Vec2 q) { return SdRoundBox(q, {50, 86}, {26, 7}, 3); },
                 [](Vec2) { return Vec4(ShapeArt::Hex(0x8A4B10)); });
            fill([&](Vec2 q) { return SdRoundBox(q, {50, 86}, {14, 2.5f}, 1); }, [&](Vec2) { return kGoldTop; });
            fill([&](Vec2 q) { return SdPolygon(q, Star({50, 31}, 12, 5)); }, [](Vec2) { return Vec4(1, 0.97f, 0.8f, 0.95f); });
            fill([](Vec2 q) { return SdEllipse(q, {34, 24}, {6, 10}); }, [](Vec2) { return Vec4(1, 1, 1, 0.35f); });
            break;
        }
        case Icon::Lock: {
            auto shape = [](Vec2 q) {
                float d = SdRoundBox(q, {50, 64}, {31, 25}, 8);
                float shackle = SdArc(q, {50, 38}, 18, 10, kPi, 2 * kPi);
                shackle = std::min(shackle, SdSegment(q, {32, 38}, {32, 48}, 5));
                shackle = std::min(shackle, SdSegment(q, {68, 38}, {68, 48}, 5));
                d = std::min(d, shackle);
                const float hole = std::min(SdCircle(q, {50, 60}, 6.5f), SdRoundBox(q, {50, 70}, {3, 9}, 2));
                return std::max(d, -hole);
            };
            mono(shape);
            break;
        }
        case Icon::Gear: {
            auto shape = [](Vec2 q) {
                const Vec2 c = q - Vec2(50, 50);
                float d = SdCircle(c, {0, 0}, 32);
                for (int i = 0; i < 8; ++i)
                    d = std::min(d, SdRoundBox(Rotate(c, float(i) * kPi / 4), {0, -37}, {8.5f, 10}, 3));
                return std::max(d, -SdCircle(c, {0, 0}, 13));
            };
            mono(shape);
            break;
        }
        case Icon::SpeakerOn:
        case Icon::SpeakerOff: {
            const bool on = icon == Icon::SpeakerOn;
            auto shape = [on](Vec2 q) {
                const Vec2 o(on ? 0.0f : 4.0f, 0);
                float d = SdPolygon(q + o, {{14, 38}, {32, 38}, {52, 20}, {52, 80}, {32, 62}, {14, 62}}) - 3;
                if (on) {
                    d = std::min(d, SdArc(q, {50, 50}, 16, 7, -0.9f, 0.9f));
                    d = std::min(d, SdArc(q, {50, 50}, 30, 7, -0.95f, 0.95f));
                } else {
                    d = std::min(d, SdSegment(q, {66, 38}, {88, 62}, 4.5f));
                    d = std::min(d, SdSegment(q, {88, 38}, {66, 62}, 4.5f));
                }
                return d;
            };
            mono(shape);
            break;
        }
        case Icon::MusicNote:
        case Icon::MusicOff: {
            const bool off = icon == Icon::MusicOff;
            auto note = [](Vec2 q) {
                float d = SdEllipse(q, {30, 74}, {12, 9.5f});
                d = std::min(d, SdEllipse(q, {70, 66}, {12, 9.5f}));
                d = std::min(d, SdSegment(q, {39, 73}, {39, 24}, 4));
                d = std::min(d, SdSegment(q, {79, 65}, {79, 16}, 4));
                d = std::min(d, SdPolygon(q, {{35, 20}, {83, 10}, {83, 25}, {35, 35}}));
                return d;
            };
            if (!off) {
                mono(note);
            } else {
                auto shape = [note](Vec2 q) {
                    const float slash = SdSegment(q, {18, 16}, {84, 86}, 5);
                    return std::min(std::max(note(q), -(slash - 4)), slash);
                };
                mono(shape);
            }
            break;
        }
        case Icon::Play:
            mono([](Vec2 q) { return SdPolygon(q, {{36, 25}, {76, 50}, {36, 75}}) - 6; });
            break;
        case Icon::Pause:
            mono([](Vec2 q) { return std::min(SdRoundBox(q, {35, 50}, {10, 30}, 4), SdRoundBox(q, {65, 50}, {10, 30}, 4)); });
            break;
        case Icon::Home:
            mono([](Vec2 q) {
                float d = SdPolygon(q, {{50, 16}, {86, 48}, {14, 48}}) - 3;
                d = std::min(d, SdRoundBox(q, {50, 64}, {25, 22}, 3));
                d = std::min(d, SdRoundBox(q, {70, 28}, {5, 12}, 1.5f));
                return std::max(d, -SdRoundBox(q, {50, 76}, {8, 13}, 2));
            });
            break;
        case Icon::Retry:
            mono([](Vec2 q) {
                const Vec2 c(50, 53);
                const float r = 28, a1 = kPi * 1.25f;
                float d = SdArc(q, c, r, 11, -kPi * 0.2f, a1);
                const Vec2 e = c + r * Vec2(std::cos(a1), std::sin(a1));
                const Vec2 t(-std::sin(a1), std::cos(a1)), out(std::cos(a1), std::sin(a1));
                d = std::min(d, SdPolygon(q, {e + out * 15.0f - t * 2.0f, e - t * 2.0f + t * 18.0f, e - out * 15.0f - t * 2.0f}) - 1.5f);
                return d;
            });
            break;
        case Icon::ArrowLeft:
        case Icon::ArrowRight: {
            const bool left = icon == Icon::ArrowLeft;
            mono([left](Vec2 q) {
                if (left) q.x = 100 - q.x;
                return std::min(SdPolygon(q, {{50, 22}, {82, 50}, {50, 78}}) - 4, SdRoundBox(q, {36, 50}, {20, 10}, 3));
            });
            break;
        }
        case Icon::Close:
            mono([](Vec2 q) { return std::min(SdSegment(q, {28, 28}, {72, 72}, 8), SdSegment(q, {72, 28}, {28, 72}, 8)); });
            break;
        case Icon::Check:
            mono([](Vec2 q) { return std::min(SdSegment(q, {22, 52}, {42, 72}, 8), SdSegment(q, {42, 72}, {80, 30}, 8)); });
            break;
        case Icon::Cart:
            mono([](Vec2 q) {
                float d = SdPolygon(q, {{24, 30}, {86, 30}, {78, 62}, {32, 62}}) - 2;
                d = std::min(d, SdSegment(q, {10, 20}, {24, 20}, 4));
                d = std::min(d, SdSegment(q, {24, 20}, {34, 66}, 4));
                d = std::min(d, SdSegment(q, {34, 70}, {78, 70}, 4));
                d = std::min(d, SdCircle(q, {38, 82}, 7));
                d = std::min(d, SdCircle(q, {74, 82}, 7));
                return d;
            });
            break;
        case Icon::Car:
            mono([](Vec2 q) {
                float d = SdRoundBox(q, {50, 58}, {42, 13}, 7);
                d = std::min(d, SdPolygon(q, {{26, 47}, {36, 28}, {66, 28}, {78, 47}}) - 3);
                d = std::max(d, -(SdPolygon(q, {{34, 44}, {40, 33}, {49, 33}, {49, 44}}) - 1));
                d = std::max(d, -(SdPolygon(q, {{55, 44}, {55, 33}, {63, 33}, {70, 44}}) - 1));
                d = std::max(d, -SdCircle(q, {28, 72}, 12));
                d = std::max(d, -SdCircle(q, {72, 72}, 12));
                d = std::min(d, SdCircle(q, {28, 72}, 9));
                d = std::min(d, SdCircle(q, {72, 72}, 9));
                return d;
            });
            break;
    }
    auto tex = ras.ToTexture(icon == Icon::Coin || icon == Icon::StarFilled || icon == Icon::Trophy ? Vec3(kGoldBottom) : Vec3(1));
    return Sprite::FromTexture(tex, {0, 0, float(n), float(n)}, Vec2(0.5f), Vec4(0), ppu);
}

}  // namespace engine::ui
