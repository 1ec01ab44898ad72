#include "game/frontend/GameIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/ShapeArt.h"
#include "engine/ui/ShapeRaster.h"

namespace game {

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::shape;

namespace {

// Gold used by coins, stars and trophies.
const Vec4 kGoldTop = ShapeArt::Hex(0xFFE16A), kGoldBottom = ShapeArt::Hex(0xF7A21B);
const Vec4 kGoldRim = ShapeArt::Hex(0xD9820A), kGoldDark = ShapeArt::Hex(0x9A5400);

// What every icon draws with: shapes given as signed distances in design units (100 × 100, y down),
// filled into the icon's raster of `u` pixels per design unit.
class Pen {
public:
    Pen(ShapeRaster& ras, float u) : ras_(ras), u_(u) {}

    Vec2 D(Vec2 p) const { return p / u_; }  // pixel → design position

    // Shapes drawn in a given colour: `sdf` works in design units, `color` takes the pixel position.
    template <class Sdf, class Color>
    void Fill(Sdf sdf, Color color) {
        ras_.Fill([&](Vec2 p) { return sdf(D(p)) * u_; }, color);
    }
    template <class Sdf>
    void ShadowOf(Sdf sdf) {
        ras_.Fill([&](Vec2 p) { return sdf(D(p) - Vec2(0, 3.5f)) * u_; }, [](Vec2) { return Vec4(0, 0, 0, 0.28f); },
                  2.5f * u_);
    }
    Vec4 WhiteShaded(Vec2 p) const { return Mix(Vec4(1, 1, 1, 1), Vec4(0.86f, 0.88f, 0.92f, 1), D(p).y / 100.0f); }
    Vec4 Gold(Vec2 p) const { return Mix(kGoldTop, kGoldBottom, (D(p).y - 10) / 80.0f); }
    template <class Sdf>
    void Gloss(Sdf sdf, float cy) {  // a bright upper band inside a shape
        Fill([&](Vec2 q) { return std::max(sdf(q) + 4.0f, q.y - cy); },
             [&](Vec2 p) { return Vec4(1, 1, 1, 0.35f * std::clamp(1 - D(p).y / cy, 0.0f, 1.0f) + 0.05f); });
    }
    // The white icons: the shape over its soft shadow.
    template <class Sdf>
    void Mono(Sdf sdf) {
        ShadowOf(sdf);
        Fill(sdf, [this](Vec2 p) { return WhiteShaded(p); });
    }

private:
    ShapeRaster& ras_;
    float u_;
};

// The band `w` wide just inside a shape's edge.
template <class Sdf>
auto Ring(Sdf sdf, float w) {
    return [sdf, w](Vec2 q) {
        const float d = sdf(q);
        return std::max(d, -(d + w));
    };
}

void DrawCoin(Pen& pen) {
    auto outer = [](Vec2 q) { return SdCircle(q, {50, 50}, 46); };
    auto inner = [](Vec2 q) { return SdCircle(q, {50, 50}, 35); };
    const auto star = Star({50, 52}, 22, 9.5f);
    pen.ShadowOf(outer);
    pen.Fill(outer, [&](Vec2 p) { return Mix(kGoldRim, kGoldDark, pen.D(p).y / 100.0f); });
    pen.Fill(inner, [&](Vec2 p) { return pen.Gold(p); });
    pen.Fill([&](Vec2 q) { return SdPolygon(q, star) - 1; },
             [&](Vec2) { return Vec4(ShapeArt::Shade(kGoldRim, -0.05f)); });
    pen.Fill([&](Vec2 q) { return SdPolygon(q - Vec2(0, -1.5f), star) + 0.5f; },
             [&](Vec2 p) { return Mix(ShapeArt::Hex(0xFFF2B0), kGoldTop, (pen.D(p).y - 30) / 40.0f); });
    pen.Fill(Ring(outer, 2.5f), [](Vec2) { return Vec4(ShapeArt::Hex(0x7A4200, 0.7f)); });
    pen.Fill([](Vec2 q) { return SdEllipse(q, {36, 28}, {12, 7}); }, [](Vec2) { return Vec4(1, 1, 1, 0.45f); });
}

void DrawStar(Pen& pen, bool filled) {
    const auto star = Star({50, 54}, 47, 21);
    auto shape = [&](Vec2 q) { return SdPolygon(q, star) - 3; };
    pen.ShadowOf(shape);
    if (filled) {
        pen.Fill(shape, [&](Vec2 p) { return pen.Gold(p); });
        pen.Gloss(shape, 46);
        pen.Fill(Ring(shape, 3.5f), [](Vec2) { return Vec4(ShapeArt::Hex(0xB86A00, 0.9f)); });
    } else {
        pen.Fill(shape, [](Vec2) { return Vec4(0.12f, 0.16f, 0.28f, 0.45f); });
        pen.Fill(Ring(shape, 3.5f), [](Vec2) { return Vec4(1, 1, 1, 0.55f); });
    }
}

void DrawStarFilled(Pen& pen) { DrawStar(pen, true); }
void DrawStarEmpty(Pen& pen) { DrawStar(pen, false); }

void DrawTrophy(Pen& pen) {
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
    pen.ShadowOf(cup);
    pen.Fill(cup, [&](Vec2 p) { return pen.Gold(p); });
    pen.Fill(
        [&](Vec2 q) {
            return SdRoundBox(q, {50, 86}, {26, 7}, 3);
        },
        [](Vec2) { return Vec4(ShapeArt::Hex(0x8A4B10)); });
    pen.Fill([&](Vec2 q) { return SdRoundBox(q, {50, 86}, {14, 2.5f}, 1); }, [&](Vec2) { return kGoldTop; });
    pen.Fill(
        [&](Vec2 q) {
            return SdPolygon(q, Star({50, 31}, 12, 5));
        },
        [](Vec2) { return Vec4(1, 0.97f, 0.8f, 0.95f); });
    pen.Fill([](Vec2 q) { return SdEllipse(q, {34, 24}, {6, 10}); }, [](Vec2) { return Vec4(1, 1, 1, 0.35f); });
}

void DrawLock(Pen& pen) {
    pen.Mono([](Vec2 q) {
        float d = SdRoundBox(q, {50, 64}, {31, 25}, 8);
        float shackle = SdArc(q, {50, 38}, 18, 10, kPi, 2 * kPi);
        shackle = std::min(shackle, SdSegment(q, {32, 38}, {32, 48}, 5));
        shackle = std::min(shackle, SdSegment(q, {68, 38}, {68, 48}, 5));
        d = std::min(d, shackle);
        const float hole = std::min(SdCircle(q, {50, 60}, 6.5f), SdRoundBox(q, {50, 70}, {3, 9}, 2));
        return std::max(d, -hole);
    });
}

void DrawGear(Pen& pen) {
    pen.Mono([](Vec2 q) {
        const Vec2 c = q - Vec2(50, 50);
        float d = SdCircle(c, {0, 0}, 32);
        for (int i = 0; i < 8; ++i) d = std::min(d, SdRoundBox(Rotate(c, float(i) * kPi / 4), {0, -37}, {8.5f, 10}, 3));
        return std::max(d, -SdCircle(c, {0, 0}, 13));
    });
}

void DrawSpeaker(Pen& pen, bool on) {
    pen.Mono([on](Vec2 q) {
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
    });
}

void DrawSpeakerOn(Pen& pen) { DrawSpeaker(pen, true); }
void DrawSpeakerOff(Pen& pen) { DrawSpeaker(pen, false); }

float SdNote(Vec2 q) {
    float d = SdEllipse(q, {30, 74}, {12, 9.5f});
    d = std::min(d, SdEllipse(q, {70, 66}, {12, 9.5f}));
    d = std::min(d, SdSegment(q, {39, 73}, {39, 24}, 4));
    d = std::min(d, SdSegment(q, {79, 65}, {79, 16}, 4));
    d = std::min(d, SdPolygon(q, {{35, 20}, {83, 10}, {83, 25}, {35, 35}}));
    return d;
}

void DrawMusicNote(Pen& pen) { pen.Mono(SdNote); }

void DrawMusicOff(Pen& pen) {
    pen.Mono([](Vec2 q) {
        const float slash = SdSegment(q, {18, 16}, {84, 86}, 5);
        return std::min(std::max(SdNote(q), -(slash - 4)), slash);
    });
}

void DrawPlay(Pen& pen) {
    pen.Mono([](Vec2 q) { return SdPolygon(q, {{36, 25}, {76, 50}, {36, 75}}) - 6; });
}

void DrawPause(Pen& pen) {
    pen.Mono([](Vec2 q) {
        return std::min(SdRoundBox(q, {35, 50}, {10, 30}, 4), SdRoundBox(q, {65, 50}, {10, 30}, 4));
    });
}

void DrawHome(Pen& pen) {
    pen.Mono([](Vec2 q) {
        float d = SdPolygon(q, {{50, 16}, {86, 48}, {14, 48}}) - 3;
        d = std::min(d, SdRoundBox(q, {50, 64}, {25, 22}, 3));
        d = std::min(d, SdRoundBox(q, {70, 28}, {5, 12}, 1.5f));
        return std::max(d, -SdRoundBox(q, {50, 76}, {8, 13}, 2));
    });
}

void DrawRetry(Pen& pen) {
    pen.Mono([](Vec2 q) {
        const Vec2 c(50, 53);
        const float r = 28, a1 = kPi * 1.25f;
        float d = SdArc(q, c, r, 11, -kPi * 0.2f, a1);
        const Vec2 e = c + r * Vec2(std::cos(a1), std::sin(a1));
        const Vec2 t(-std::sin(a1), std::cos(a1)), out(std::cos(a1), std::sin(a1));
        d = std::min(
            d, SdPolygon(q, {e + out * 15.0f - t * 2.0f, e - t * 2.0f + t * 18.0f, e - out * 15.0f - t * 2.0f}) - 1.5f);
        return d;
    });
}

void DrawArrow(Pen& pen, bool left) {
    pen.Mono([left](Vec2 q) {
        if (left) q.x = 100 - q.x;
        return std::min(SdPolygon(q, {{50, 22}, {82, 50}, {50, 78}}) - 4, SdRoundBox(q, {36, 50}, {20, 10}, 3));
    });
}

void DrawArrowLeft(Pen& pen) { DrawArrow(pen, true); }
void DrawArrowRight(Pen& pen) { DrawArrow(pen, false); }

void DrawClose(Pen& pen) {
    pen.Mono([](Vec2 q) { return std::min(SdSegment(q, {28, 28}, {72, 72}, 8), SdSegment(q, {72, 28}, {28, 72}, 8)); });
}

void DrawCheck(Pen& pen) {
    pen.Mono([](Vec2 q) { return std::min(SdSegment(q, {22, 52}, {42, 72}, 8), SdSegment(q, {42, 72}, {80, 30}, 8)); });
}

void DrawCart(Pen& pen) {
    pen.Mono([](Vec2 q) {
        float d = SdPolygon(q, {{24, 30}, {86, 30}, {78, 62}, {32, 62}}) - 2;
        d = std::min(d, SdSegment(q, {10, 20}, {24, 20}, 4));
        d = std::min(d, SdSegment(q, {24, 20}, {34, 66}, 4));
        d = std::min(d, SdSegment(q, {34, 70}, {78, 70}, 4));
        d = std::min(d, SdCircle(q, {38, 82}, 7));
        d = std::min(d, SdCircle(q, {74, 82}, 7));
        return d;
    });
}

void DrawCar(Pen& pen) {
    pen.Mono([](Vec2 q) {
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
}

// One drawing per icon, in the order of Icon.
constexpr std::array<void (*)(Pen&), static_cast<size_t>(Icon::Car) + 1> kDrawings = {
    DrawCoin,       DrawStarFilled, DrawStarEmpty, DrawTrophy, DrawLock,  DrawGear, DrawSpeakerOn,
    DrawSpeakerOff, DrawMusicNote,  DrawMusicOff,  DrawPlay,   DrawPause, DrawHome, DrawRetry,
    DrawArrowLeft,  DrawArrowRight, DrawClose,     DrawCheck,  DrawCart,  DrawCar,
};

}  // namespace

SpritePtr GameIcons::Make(Icon icon, float size, float ppu) {
    const int n = std::max(8, int(std::ceil(size * ppu)));
    const float u = n / 100.0f;  // pixels per design unit
    const Vec3 bleed =
        icon == Icon::Coin || icon == Icon::StarFilled || icon == Icon::Trophy ? Vec3(kGoldBottom) : Vec3(1);
    const auto draw = kDrawings.at(static_cast<size_t>(icon));
    // Drawn when first shown: most icons of a scene sit on pages that may never open.
    auto tex = ShapeRaster::Deferred(n, n, bleed, [draw, u](ShapeRaster& ras) {
        Pen pen(ras, u);
        draw(pen);
    });
    return Sprite::FromTexture(tex, {0, 0, float(n), float(n)}, Vec2(0.5f), Vec4(0), ppu);
}

}  // namespace game
