#include "game/promo/PromoArt.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/PictureCodec.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/ShapeArt.h"
#include "engine/ui/ShapeRaster.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::render::Texture;
using engine::render::TexturePtr;
using engine::ui::ShapeArt;
using engine::ui::ShapeRaster;
namespace shape = engine::ui::shape;

namespace {

// Accepts six characters that strtoul consumes to the end: "FF8A3D" gives 0xFF8A3D, while "FF8A3G"
// stops after five characters and gives `def`. A value that is not a string, or has another
// length, also gives `def`.
Vec4 HexOr(const nlohmann::json& value, Vec4 def) {
    if (!value.is_string()) return def;
    const std::string text = value.get<std::string>();
    if (text.size() != 6) return def;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(text.c_str(), &end, 16);
    return end == text.c_str() + 6 ? ShapeArt::Hex(uint32_t(rgb)) : def;
}

// Text drawn over RGBA8 pixels: `center` is the middle of the string, `color` its tint; an outline
// in `outlineColor` goes under it when `outline` > 0.
void DrawText(std::vector<uint8_t>& px, int w, int h, const std::string& text, int size, bool bold, Vec2 center,
              Vec4 color, int outline = 0, Vec4 outlineColor = Vec4(0, 0, 0, 0.6f)) {
    // The shrinking below goes in steps of 2 and ends once the size is 10 or less, even if the
    // text is still too wide; blit then clips what falls outside the picture.
    auto& fonts = engine::ui::FontCache::Instance();
    // Wide titles shrink to fit nine tenths of the picture.
    while (size > 10 && fonts.Measure(text, size, bold).x > float(w) * 0.9f) size -= 2;
    // Uses only the alpha byte of the rendered text as coverage and takes the colour from `tint`,
    // so one routine serves both outline and fill. A null texture draws nothing.
    const auto blit = [&](const TexturePtr& t, Vec4 tint) {
        if (!t) return;
        const auto& src = t->Pixels();
        const int x0 = int(std::lround(center.x - float(t->Width()) / 2));
        const int y0 = int(std::lround(center.y - float(t->Height()) / 2));
        for (int y = 0; y < t->Height(); ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= h) continue;
            for (int x = 0; x < t->Width(); ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= w) continue;
                // Coverage times tint alpha is the blend weight. At weight 0.5, a white tint over
                // a channel of 100 gives 127.5 + 50, rounded to 178.
                const float a = float(src[(size_t(y) * t->Width() + x) * 4 + 3]) / 255.0f * tint.w;
                if (a <= 0) continue;
                uint8_t* d = &px[(size_t(ty) * w + tx) * 4];
                for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::lround(tint[c] * 255 * a + d[c] * (1 - a)));
                d[3] = uint8_t(std::lround(255 * a + d[3] * (1 - a)));
            }
        }
    };
    // The outline goes first so that the fill covers its inner part.
    if (outline > 0) blit(fonts.Render(text, size, bold, outline), outlineColor);
    blit(fonts.Render(text, size, bold), color);
}

// A chunky cartoon vehicle: body, cabin, wheels; `s` is the wheel base, `tilt` radians nose up.
void DrawCar(ShapeRaster& r, Vec2 c, float s, float tilt, Vec4 body, int kind) {
    // Moves a picture point into the car's own frame, so the boxes and circles below can be
    // written upright and still come out tilted together. The origin is `c`, near the wheel line,
    // and negative y is up.
    const auto local = [&](Vec2 p) { return shape::Rotate(p - c, tilt); };
    const Vec4 dark(0.08f, 0.08f, 0.12f, 1), glass(0.65f, 0.85f, 1, 1), rim(0.85f, 0.87f, 0.9f, 1);
    const float lift = kind % 3 == 2 ? 0.25f : 0;  // trucks stand taller
    r.Fill(
        [&](Vec2 p) {
            return shape::SdRoundBox(local(p), Vec2(0, -s * (0.18f + lift)), Vec2(s * 0.62f, s * 0.16f), s * 0.08f);
        },
        [&](Vec2 p) {
            return shape::Mix(ShapeArt::Shade(body, 0.25f), ShapeArt::Shade(body, -0.3f),
                              (local(p).y + s * 0.35f) / (s * 0.35f));
        });
    // The remainder picks the build: 1 has a narrow cabin, 2 is the tall one, and anything else,
    // negative remainders included, is the plain car.
    const float cabinW = kind % 3 == 1 ? 0.22f : 0.3f;
    r.Fill(
        [&](Vec2 p) {
            return shape::SdRoundBox(local(p), Vec2(-s * 0.05f, -s * (0.38f + lift)), Vec2(s * cabinW, s * 0.1f),
                                     s * 0.07f);
        },
        [&](Vec2) { return ShapeArt::Shade(body, -0.15f); });
    // The glass repeats the cabin's centre with half sizes smaller by 0.05 and 0.035 of `s`, which
    // leaves a border of cabin colour. Move both boxes together.
    r.Fill(
        [&](Vec2 p) {
            return shape::SdRoundBox(local(p), Vec2(-s * 0.05f, -s * (0.38f + lift)),
                                     Vec2(s * (cabinW - 0.05f), s * 0.065f), s * 0.04f);
        },
        [&](Vec2) { return glass; });
    // Wheels come after the body so they overlap its lower edge. The tyre radius is 0.16 of `s`,
    // or 0.16 + 0.25 × 0.3 = 0.235 on the tall build; the rim stays the same size.
    for (float wx : {-0.4f, 0.4f}) {
        r.Fill([&](Vec2 p) { return shape::SdCircle(local(p), Vec2(s * wx, -s * 0.02f), s * (0.16f + lift * 0.3f)); },
               [&](Vec2) { return dark; });
        r.Fill([&](Vec2 p) { return shape::SdCircle(local(p), Vec2(s * wx, -s * 0.02f), s * 0.07f); },
               [&](Vec2) { return rim; });
    }
}

// Lengths that must not stretch with the picture's shape use `u`, the shorter side; placement uses
// `fw` and `fh`. The order of fills is the stacking order, so moving one changes what hides what.
void PaintPoster(const PosterDesign& design, int w, int h, std::vector<uint8_t>& px) {
    ShapeRaster r(w, h);
    const float fw = float(w), fh = float(h), u = std::min(fw, fh);
    // A constant distance of -1 counts as inside everywhere, so the gradient covers the whole
    // picture.
    r.Fill([](Vec2) { return -1.0f; }, [&](Vec2 p) { return shape::Mix(design.top, design.bottom, p.y / fh); });
    // Rays from behind the vehicle.
    const Vec2 burst(fw * 0.5f, fh * 0.55f);
    // The sine is negative on nine wedges per turn, and those are filled. Nine being a whole
    // number, the pattern meets itself where atan2 jumps from pi to -pi. `motif` turns the wedges
    // by 0.3 radians a step, and the white fades to nothing one picture width from the centre.
    r.Fill(
        [&](Vec2 p) {
            const Vec2 q = p - burst;
            const float a = std::atan2(q.y, q.x) + float(design.motif) * 0.3f;
            return std::sin(a * 9) * glm::length(q) * 0.05f;
        },
        [&](Vec2 p) { return Vec4(1, 1, 1, 0.10f * (1 - std::min(1.0f, glm::length(p - burst) / fw))); });
    r.Fill([&](Vec2 p) { return shape::SdCircle(p, burst, u * 0.34f); }, [](Vec2) { return Vec4(1, 1, 0.8f, 0.16f); },
           u * 0.08f);
    // A ramp or a hill to stand on.
    const float ground = fh * 0.86f;
    // The ramp climbs from the left edge to 0.38 of the width. At 960 × 540 its top goes from y
    // 464.4 up to 378. The outline runs 10 pixels past the left and bottom edges, so its own
    // borders stay out of view.
    r.Fill(
        [&](Vec2 p) {
            return shape::SdPolygon(
                p, {{-10, ground}, {fw * 0.38f, ground - fh * 0.16f}, {fw * 0.38f, fh + 10}, {-10, fh + 10}});
        },
        [&](Vec2) { return ShapeArt::Shade(design.bottom, -0.35f); });
    // The landing side spans 0.5 to 1.1 of the width, leaving a gap after the ramp for the vehicle
    // to jump, and runs off the right and bottom edges.
    r.Fill(
        [&](Vec2 p) {
            return shape::SdRoundBox(p, Vec2(fw * 0.8f, ground + fh * 0.1f), Vec2(fw * 0.3f, fh * 0.12f), 0);
        },
        [&](Vec2) { return ShapeArt::Shade(design.bottom, -0.35f); });
    // Speed lines behind the vehicle.
    for (int i = 0; i < 4; ++i) {
        // The lines sit at 0.42, 0.49, 0.56 and 0.63 of the height, and their right ends alternate
        // between 0.26 and 0.30 of the width.
        const float y = fh * (0.42f + 0.07f * float(i));
        r.Fill(
            [&](Vec2 p) {
                return shape::SdSegment(p, Vec2(fw * 0.08f, y), Vec2(fw * (0.26f + 0.04f * float(i % 2)), y),
                                        u * 0.008f);
            },
            [](Vec2) { return Vec4(1, 1, 1, 0.55f); });
    }
    // The body is a shade of the background's top colour, so a design needs no colour of its own
    // for the vehicle.
    const Vec4 body = ShapeArt::Shade(design.top, 0.35f);
    // The build depends on `motif` modulo 3 and the tilt on `motif` modulo 4, so non-negative
    // motifs give twelve combinations before repeating. Motif 10 gives the narrow cabin with a
    // tilt of -0.28.
    DrawCar(r, Vec2(fw * 0.52f, fh * 0.62f), u * 0.42f, -0.18f - 0.05f * float(design.motif % 4), body, design.motif);
    // Stars around.
    for (int i = 0; i < 3; ++i) {
        // Each star is lower and smaller than the one before: outer radius 0.05, 0.04, then 0.03
        // of `u`.
        const Vec2 c(fw * (0.78f + 0.07f * float(i % 2)), fh * (0.3f + 0.14f * float(i)));
        const auto star = shape::Star(c, u * (0.05f - 0.01f * float(i)), u * (0.022f - 0.004f * float(i)));
        r.Fill([&](Vec2 p) { return shape::SdPolygon(p, star); }, [](Vec2) { return ShapeArt::Hex(0xFFD54A); });
    }
    if (design.playButton) {
        // The darker shape is drawn first and slightly lower, so it shows as a lip under the
        // button. The "PLAY NOW" text further down repeats this centre, so the two must move
        // together.
        const Vec2 c(fw * 0.5f, fh * 0.88f), half(u * 0.2f, u * 0.06f);
        r.Fill([&](Vec2 p) { return shape::SdRoundBox(p, c + Vec2(0, u * 0.012f), half, half.y); },
               [](Vec2) { return ShapeArt::Hex(0x1E7A2A); });
        r.Fill([&](Vec2 p) { return shape::SdRoundBox(p, c, half, half.y); },
               [&](Vec2 p) {
                   return shape::Mix(ShapeArt::Hex(0x7CE05A), ShapeArt::Hex(0x2FA83A),
                                     (p.y - c.y + half.y) / (2 * half.y));
               });
    }
    // A thin frame.
    r.Fill(
        [&](Vec2 p) {
            return -shape::SdRoundBox(p, Vec2(fw, fh) * 0.5f, Vec2(fw, fh) * 0.5f - Vec2(u * 0.012f), u * 0.02f);
        },
        [](Vec2) { return Vec4(1, 1, 1, 0.85f); });
    // This replaces the whole buffer, so text has to be drawn after it. That also puts the words
    // above the button and the frame.
    px = r.ToTexture(Vec3(0))->Pixels();
    // On a 256-pixel icon the title starts at size 38 with an outline of 3; the lower bound of 2
    // matters when `u` is below about 167.
    DrawText(px, w, h, design.title, int(u * 0.15f), true, Vec2(fw * 0.5f, fh * 0.15f), Vec4(1),
             int(std::max(2.0f, u * 0.012f)),
             Vec4(ShapeArt::Shade(design.bottom, -0.5f).x, ShapeArt::Shade(design.bottom, -0.5f).y,
                  ShapeArt::Shade(design.bottom, -0.5f).z, 1));
    if (!design.tagline.empty())
        DrawText(px, w, h, design.tagline, int(u * 0.06f), true, Vec2(fw * 0.5f, fh * 0.29f), ShapeArt::Hex(0xFFF3B0),
                 2);
    if (design.playButton)
        DrawText(px, w, h, "PLAY NOW", int(u * 0.065f), true, Vec2(fw * 0.5f, fh * 0.88f), Vec4(1), 2,
                 Vec4(0.1f, 0.4f, 0.1f, 0.8f));
}

engine::ui::SpritePtr Sprite(TexturePtr t) { return engine::ui::Sprite::FromTexture(std::move(t), Vec2(0)); }

// Returns a reference in either case, so callers can take the size and index it without a null
// check. A missing "posters" entry, or one that is not an array, reads as an empty list.
const nlohmann::json& Posters() {
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& s = engine::platform::Settings::Section("houseAds");
    const auto it = s.find("posters");
    return it != s.end() && it->is_array() ? *it : empty;
}

// An index outside the list, or an entry that is not an object, still yields a usable design:
// default colours, no title, and the index as motif.
PosterDesign HouseSpec(int index) {
    const nlohmann::json& posters = Posters();
    PosterDesign design;
    design.motif = index;
    if (index >= 0 && index < int(posters.size()) && posters[size_t(index)].is_object()) {
        const nlohmann::json& p = posters[size_t(index)];
        design.title = p.value("title", "");
        // The colour is fetched as raw JSON rather than as a string, so HexOr can turn a value of
        // the wrong type into the default.
        design.top = HexOr(p.value("top", nlohmann::json()), design.top);
        design.bottom = HexOr(p.value("bottom", nlohmann::json()), design.bottom);
    }
    return design;
}

}  // namespace

// The callback holds its own copy of `design`, because painting can happen after the caller's
// object is gone; HousePoster passes a temporary.
TexturePtr PromoArt::Poster(const PosterDesign& design, int width, int height) {
    auto t = std::make_shared<Texture>(
        width, height, [design, width, height](std::vector<uint8_t>& px) { PaintPoster(design, width, height, px); });
    t->mipmaps = false;
    t->wrap = Texture::Wrap::Clamp;
    return t;
}

// Counts array entries of whatever type, so an index below this count can still have an empty
// caption.
int PromoArt::HousePosterCount() { return int(Posters().size()); }

std::string PromoArt::HouseCaption(int index) {
    const nlohmann::json& posters = Posters();
    if (index < 0 || index >= int(posters.size()) || !posters[size_t(index)].is_object()) return {};
    return posters[size_t(index)].value("caption", "");
}

engine::ui::SpritePtr PromoArt::HousePoster(int index) { return Sprite(Poster(HouseSpec(index), 960, 540)); }

// Fixed text and colours, independent of the settings. `playButton` is not set here, so its
// default of true draws the button.
engine::ui::SpritePtr PromoArt::DummyMenuAd() {
    return Sprite(Poster({.title = "MORE STUNT GAMES",
                          .tagline = "New games from Vovovuv Ovedu every month",
                          .top = ShapeArt::Hex(0x3D92EC),
                          .bottom = ShapeArt::Hex(0x143A7A),
                          .motif = 1},
                         1280, 720));
}

// Motif 2 selects the tall vehicle, so this picture differs from the menu one in more than colour.
engine::ui::SpritePtr PromoArt::DummyExitAd() {
    return Sprite(Poster({.title = "BEFORE YOU GO...",
                          .tagline = "Try our other racing games",
                          .top = ShapeArt::Hex(0xFF8A3D),
                          .bottom = ShapeArt::Hex(0x7A2410),
                          .motif = 2},
                         960, 540));
}

// The two heights, 300 and 400, match the sizes SetCompanyLogo in the configuration reader gives
// the logo's rectangle; change them together or the picture is stretched.
engine::ui::SpritePtr PromoArt::Logo(bool firstAccount) {
    const int w = 700, h = firstAccount ? 300 : 400;
    const Vec4 a = firstAccount ? ShapeArt::Hex(0x2F6BFF) : ShapeArt::Hex(0xE8344E);
    const std::string name = firstAccount ? "VOVOVUV OVEDU" : "TAVREL GAMES";
    auto t = std::make_shared<Texture>(w, h, [=](std::vector<uint8_t>& px) {
        ShapeRaster r(w, h);
        const Vec2 c(float(w) * 0.5f, float(h) * 0.42f);
        // The disc reaches 0.26 of the height either side of its centre, so it uses the gradient
        // from 0.24 to 0.76 rather than its full range.
        r.Fill([&](Vec2 p) { return shape::SdCircle(p, c, float(h) * 0.26f); },
               [&](Vec2 p) {
                   return shape::Mix(ShapeArt::Shade(a, 0.3f), ShapeArt::Shade(a, -0.3f),
                                     (p.y - c.y) / float(h) + 0.5f);
               });
        const auto star = shape::Star(c, float(h) * 0.17f, float(h) * 0.075f);
        r.Fill([&](Vec2 p) { return shape::SdPolygon(p, star); }, [](Vec2) { return Vec4(1); });
        px = r.ToTexture(Vec3(1))->Pixels();
        // Integer division gives a text size of 50 for the 300-high logo and 66 for the 400-high
        // one, before any shrinking to the width.
        DrawText(px, w, h, name, h / 6, true, Vec2(float(w) * 0.5f, float(h) * 0.84f), Vec4(1), 3,
                 Vec4(ShapeArt::Shade(a, -0.5f)));
    });
    t->mipmaps = false;
    t->wrap = Texture::Wrap::Clamp;
    return Sprite(t);
}

TexturePtr PromoArt::ServedPicture(const std::string& name) {
    const auto house = [](int i, int w, int h, bool play) {
        PosterDesign s = HouseSpec(i);
        s.playButton = play;
        if (s.title.empty()) s.title = "GAME " + std::to_string(i + 1);
        return Poster(s, w, h);
    };
    if (name == "menu_ad") return house(0, 1280, 720, true);
    if (name == "exit_ad") return house(6, 960, 540, true);
    if (name == "more_games_1") return house(1, 640, 360, false);
    if (name == "more_games_2") return house(4, 640, 360, false);
    if (name == "icon_1") return house(10, 256, 256, false);
    if (name == "icon_2") return house(15, 256, 256, false);
    return nullptr;
}

bool PromoArt::WritePng(const Texture& texture, const std::string& path) {
    std::string why;
    const bool ok = engine::render::WritePng(path, texture.Width(), texture.Height(), texture.Pixels().data(), &why);
    if (!ok) engine::log::Get("Promo").error("cannot write {}: {}", path, why);
    return ok;
}

}  // namespace game
