#pragma once
// Procedural textures. Every generator is deterministic: the same arguments (and seed) give the same
// pixels on every machine.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::render {

struct AsphaltDesc {
    int width = 256, height = 256;
    int lanes = 2;  // dashed lines between lanes; solid lines at both edges
    Vec4 baseColor{0.25f, 0.26f, 0.28f, 1};
    Vec4 lineColor{0.96f, 0.96f, 0.92f, 1};
    Vec4 edgeColor{0.98f, 0.80f, 0.15f, 1};  // outer edge lines
    float grain = 0.08f;                     // noise amplitude
    float edgeLineWidth = 0.035f;            // fractions of the width
    float laneLineWidth = 0.02f;
    float edgeInset = 0.04f;
    int dashes = 2;  // dashes per texture height
    uint32_t seed = 1;
};

class TextureGen {
public:
    // Road surface; lanes run along v (the texture's height), so a track scaled along its length
    // repeats the dashes.
    static TexturePtr Asphalt(const AsphaltDesc& desc = {});
    static TexturePtr Checker(int size, int cells, const Vec4& a, const Vec4& b);
    // `count` pairs of bands; vertical bands vary along u.
    static TexturePtr Stripes(int size, int count, const Vec4& a, const Vec4& b, bool vertical = true);
    // Smooth value noise between two colours, `octaves` layers, feature size `cells` per texture.
    static TexturePtr Noise(int size, const Vec4& a, const Vec4& b, uint32_t seed, int cells = 8, int octaves = 4);
    // Seamless in both directions, for scrolling (a material's texture offset moving over time):
    // water with light ripple crests over deep and shallow tones, and clouds whose alpha is their
    // cover (0 clear sky, 1 solid cloud), `coverage` the share of sky they cover.
    static TexturePtr Water(int size, const Vec4& deep, const Vec4& shallow, uint32_t seed, int cells = 6);
    static TexturePtr Clouds(int size, uint32_t seed, float coverage = 0.5f, int cells = 4);
    // Top row `top`, bottom row `bottom`.
    static TexturePtr Gradient(int width, int height, const Vec4& top, const Vec4& bottom);
    // Plain white pixels (texture slot of untextured draws).
    static TexturePtr White();

    // The next mipmap level of RGBA8 pixels into `out`: each side halves (rounding down, never below 1)
    // and each texel is the mean of the 2x2 texels under it (of the 2 once a side is one texel).
    static void HalfSize(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out);

    // Tileable value noise in [0, 1] at (x, y) for a lattice of `period` cells; exposed for mesh colouring.
    static float ValueNoise(float x, float y, int period, uint32_t seed);
    static uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed);
};

}  // namespace engine::render
