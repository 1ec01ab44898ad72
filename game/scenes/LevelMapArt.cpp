#include "game/scenes/LevelMapArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "game/level/LevelFile.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

struct Rgb {
    uint8_t r, g, b;
};

Rgb SurfaceColour(const LevelItem& p) {
    if (p.tag == "Fail") return {230, 60, 50};
    if (p.material == "kicker" || p.material == "hazard") return {250, 200, 40};
    if (p.material == "boost") return {40, 230, 250};
    if (p.material == "wood") return {190, 130, 70};
    if (p.material == "checker") return {255, 255, 255};
    return {150, 155, 165};
}

}  // namespace

engine::ui::SpritePtr LevelMapArt::Make(const LevelDesc& level, const std::string& setting, int width, int height) {
    // What the painter needs, copied: the level description may be gone by the first draw.
    struct Footprint {
        Vec2 centre, half, axis;  // axis: the piece's +Z in the ground plane
        Rgb colour;
    };
    std::vector<Footprint> pieces;
    for (const LevelItem& p : level.pieces) {
        if (!p.solid || p.material == "pillar" || p.name == "Pillar" || p.name == "Kerb" || p.name == "Guard Rail")
            continue;
        const float yaw = glm::radians(p.rotation.y);
        const bool curved = p.shape == "bank" || p.shape == "halfpipe" || p.shape == "loop";
        if (curved) continue;  // drawn by the driving line through them
        pieces.push_back({{p.position.x, p.position.z},
                          {p.size.x / 2, p.size.z / 2},
                          {std::sin(yaw), std::cos(yaw)},
                          SurfaceColour(p)});
    }
    std::vector<Vec2> line;
    for (const auto& pt : level.drivingLine.points) line.push_back({pt.position.x, pt.position.z});
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec2& q : line) lo = glm::min(lo, q), hi = glm::max(hi, q);
    lo -= Vec2(14), hi += Vec2(14);
    const Rgb ground = setting == "city" ? Rgb{28, 32, 62} : setting == "canyon" ? Rgb{150, 86, 62} : Rgb{46, 110, 170};

    auto tex = std::make_shared<engine::render::Texture>(width, height, [=](std::vector<uint8_t>& rgba) {
        // The track's long side across the picture's long side; the same scale both ways.
        const Vec2 span = hi - lo;
        const bool turn = (span.y > span.x) == (width > height);
        const float scale = std::min(static_cast<float>(width) / (turn ? span.y : span.x),
                                     static_cast<float>(height) / (turn ? span.x : span.y));
        auto world = [&](int px, int py) {
            const float u = (static_cast<float>(px) + 0.5f - static_cast<float>(width) / 2) / scale;
            const float v = (static_cast<float>(height) / 2 - static_cast<float>(py) - 0.5f) / scale;
            const Vec2 mid = (lo + hi) * 0.5f;
            return turn ? mid + Vec2(-v, u) : mid + Vec2(u, v);
        };
        auto put = [&](int px, int py, Rgb c) {
            if (px < 0 || py < 0 || px >= width || py >= height) return;
            uint8_t* o = &rgba[(static_cast<size_t>(py) * width + px) * 4];
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = 255;
        };
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) {
                const Vec2 w = world(px, py);
                Rgb c = ground;
                for (const Footprint& f : pieces) {
                    const Vec2 d = w - f.centre;
                    const float along = glm::dot(d, f.axis), across = glm::dot(d, Vec2(f.axis.y, -f.axis.x));
                    if (std::fabs(across) <= f.half.x && std::fabs(along) <= f.half.y) c = f.colour;
                }
                put(px, py, c);
            }
        // The driving line, then the start and the finish.
        auto toPixel = [&](Vec2 q) {
            const Vec2 d = q - (lo + hi) * 0.5f;
            const Vec2 uv = turn ? Vec2(d.y, -d.x) : d;
            return Vec2(uv.x * scale + static_cast<float>(width) / 2, static_cast<float>(height) / 2 - uv.y * scale);
        };
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec2 a = toPixel(line[i]), b = toPixel(line[i + 1]);
            const int steps = std::max(1, static_cast<int>(glm::distance(a, b)));
            for (int s = 0; s <= steps; ++s) {
                const Vec2 p = glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps));
                put(static_cast<int>(p.x), static_cast<int>(p.y), {250, 210, 60});
            }
        }
        auto dot = [&](Vec2 q, Rgb c) {
            const Vec2 p = toPixel(q);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (dx * dx + dy * dy <= 5) put(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy, c);
        };
        if (!line.empty()) {
            dot(line.front(), {255, 255, 255});
            dot(line.back(), {60, 230, 110});
        }
    });
    tex->mipmaps = false;
    tex->wrap = engine::render::Texture::Wrap::Clamp;
    return engine::ui::Sprite::FromTexture(tex);
}

}  // namespace game
