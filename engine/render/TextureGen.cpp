/*
 * Turns integer hashes and simple band arithmetic into RGBA8 pixels. For the noise-based textures,
 * Hash gives random lattice values, ValueNoise blends them smoothly, octaves of it are summed, and
 * Put rounds the resulting colour to bytes. Asphalt, Noise, Water and Clouds hand the texture a
 * painter that runs when the pixels are first read, so it holds copies of its arguments, already
 * clamped where a limit applies. Checker, Stripes and Gradient paint at once. HalfSize stands
 * apart and works on plain bytes.
 */
#include "engine/render/TextureGen.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// Painters use this overload, since they are given the buffer and not the texture. The caller
// keeps x and y inside the image; only the colour is clamped. Rounding is to nearest: 0.5 becomes
// 127.5 and is stored as 128.
void Put(std::vector<uint8_t>& rgba, int width, int x, int y, const Vec4& c) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

// Does not call MarkChanged, so it suits textures still being built, before a renderer has
// uploaded them.
void Put(Texture& t, int x, int y, const Vec4& c) { Put(t.MutablePixels(), t.Width(), x, y, c); }

// The slope is zero at 0 and 1, so neighbouring noise cells join without a visible crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Coverage of a band [a, b] by the pixel [x0, x1] (all in texture fractions): anti-aliased edges.
float Band(float x0, float x1, float a, float b) {
    // Negative when the band misses the pixel, which the clamp turns into 0. Pixel [0.25, 0.5]
    // against band [0.375, 1] overlaps by 0.125 of 0.25, so the coverage is 0.5.
    const float overlap = std::min(x1, b) - std::max(x0, a);
    return std::clamp(overlap / (x1 - x0), 0.0f, 1.0f);
}

}  // namespace

// Unsigned arithmetic wraps the same way on every machine. The shifts carry high bits down into
// the low ones, which are the bits the callers keep. Changing a constant changes every noise
// texture and also the terrain heights built on ValueNoise.
uint32_t TextureGen::Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// x and y count lattice cells. With period 4, x = 3.5 lies between columns 3 and 0, so the right
// edge runs into the column where the left edge starts.
float TextureGen::ValueNoise(float x, float y, int period, uint32_t seed) {
    period = std::max(period, 1);
    const float fx = std::floor(x), fy = std::floor(y);
    // The lattice wraps every `period` cells; one division per axis (terrain asks for millions).
    const auto wrap = [period](float f) {
        // The remainder keeps the sign of the dividend: cell -1 with period 4 gives -1, moved up
        // to 3.
        const int i = static_cast<int>(f) % period;
        return static_cast<uint32_t>(i < 0 ? i + period : i);
    };
    const uint32_t x0 = wrap(fx), y0 = wrap(fy);
    const uint32_t x1 = x0 + 1 == static_cast<uint32_t>(period) ? 0 : x0 + 1;
    const uint32_t y1 = y0 + 1 == static_cast<uint32_t>(period) ? 0 : y0 + 1;
    // A float holds 24-bit integers exactly, so the quotient stays within 0 and 1.
    auto at = [seed](uint32_t i, uint32_t j) {
        return static_cast<float>(Hash(i, j, seed) & 0xffffff) / static_cast<float>(0xffffff);
    };
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Painted on first use, like the noise below: a track's asphalt is only needed once it is drawn.
TexturePtr TextureGen::Asphalt(const AsphaltDesc& d) {
    const int w = std::max(d.width, 4), h = std::max(d.height, 4);
    // Captured by value because the painter runs later, when the caller's description may be gone.
    // w and h must equal the texture's size, which sets the buffer's length.
    return std::make_shared<Texture>(w, h, [d, w, h](std::vector<uint8_t>& rgba) {
        const int lanes = std::max(d.lanes, 1);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float u0 = static_cast<float>(x) / static_cast<float>(w),
                            u1 = static_cast<float>(x + 1) / static_cast<float>(w);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
                // Fine grain plus a few darker patches, tileable in both directions.
                const float fine =
                    static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), d.seed) & 0xff) /
                    255.0f;
                // The 6 cells across the texture match the period of 6; a mismatch would show a
                // seam.
                const float patch = ValueNoise(u0 * 6, v * 6, 6, d.seed + 7);
                const float shade = 1.0f + d.grain * (fine - 0.5f) * 2.0f - 0.06f * patch;
                Vec4 c = d.baseColor * shade;
                // The shade scaled the alpha too, so it is put back.
                c.a = d.baseColor.a;

                // Solid edge lines.
                const float e0 = d.edgeInset, e1 = d.edgeInset + d.edgeLineWidth;
                // The default inset and width give lines at 0.04 to 0.075 and, mirrored, 0.925 to
                // 0.96.
                const float edge = std::max(Band(u0, u1, e0, e1), Band(u0, u1, 1 - e1, 1 - e0));
                c = glm::mix(c, d.edgeColor, edge);
                // Dashed lines between lanes.
                const float dashPhase = std::fmod(v * static_cast<float>(std::max(d.dashes, 1)), 1.0f);
                // The first 55% of each dash period is painted. The number of periods is whole, so
                // the dashes continue across a repeat.
                if (dashPhase < 0.55f) {
                    for (int l = 1; l < lanes; ++l) {
                        // Lanes share the space between the inner sides of the edge lines: with
                        // two lanes and e1 = 0.075, the centre is 0.075 + 0.85 / 2 = 0.5.
                        const float centre = e1 + (1 - 2 * e1) * static_cast<float>(l) / static_cast<float>(lanes);
                        const float cover =
                            Band(u0, u1, centre - d.laneLineWidth * 0.5f, centre + d.laneLineWidth * 0.5f);
                        c = glm::mix(c, d.lineColor, cover);
                    }
                }
                Put(rgba, w, x, y, c);
            }
        }
    });
}

TexturePtr TextureGen::Checker(int size, int cells, const Vec4& a, const Vec4& b) {
    size = std::max(size, 2);
    cells = std::clamp(cells, 1, size);
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer scaling spreads any remainder: size 10 with 4 cells gives widths 3, 2, 3, 2.
            const int cx = x * cells / size, cy = y * cells / size;
            Put(*t, x, y, ((cx + cy) % 2 == 0) ? a : b);
        }
    t->filter = Texture::Filter::Nearest;
    return t;
}

TexturePtr TextureGen::Stripes(int size, int count, const Vec4& a, const Vec4& b, bool vertical) {
    size = std::max(size, 2);
    // Each pair needs at least two pixels, one per band.
    count = std::clamp(count, 1, size / 2);
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int along = vertical ? x : y;
            // Size 8 with count 2 gives bands two pixels wide: a, b, a, b.
            Put(*t, x, y, ((along * count * 2 / size) % 2 == 0) ? a : b);
        }
    return t;
}

TexturePtr TextureGen::Noise(int size, const Vec4& a, const Vec4& b, uint32_t seed, int cells, int octaves) {
    size = std::max(size, 2);
    cells = std::max(cells, 1);
    octaves = std::clamp(octaves, 1, 8);
    return std::make_shared<Texture>(size, size, [=](std::vector<uint8_t>& rgba) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float sum = 0, amp = 1, norm = 0;
                int period = cells;
                for (int o = 0; o < octaves; ++o) {
                    const float fx = static_cast<float>(x) / static_cast<float>(size) * static_cast<float>(period);
                    const float fy = static_cast<float>(y) / static_cast<float>(size) * static_cast<float>(period);
                    sum += amp * ValueNoise(fx, fy, period, seed + static_cast<uint32_t>(o) * 101u);
                    norm += amp;
                    amp *= 0.5f;
                    // The period doubles along with the coordinates, so each octave still tiles.
                    period *= 2;
                }
                Put(rgba, size, x, y, glm::mix(a, b, sum / norm));
            }
    });
}

namespace {

// Tileable fractal noise in [0, 1]: octaves of value noise whose periods divide the texture.
float Fbm(float u, float v, int cells, int octaves, uint32_t seed) {
    // `octaves` must be at least 1, or the final division is 0 / 0.
    float sum = 0, amp = 1, norm = 0;
    int period = cells;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * TextureGen::ValueNoise(u * static_cast<float>(period), v * static_cast<float>(period), period,
                                            seed + static_cast<uint32_t>(o) * 131u);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

}  // namespace

TexturePtr TextureGen::Water(int size, const Vec4& deep, const Vec4& shallow, uint32_t seed, int cells) {
    size = std::max(size, 2);
    cells = std::max(cells, 1);
    return std::make_shared<Texture>(size, size, [=](std::vector<uint8_t>& rgba) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float u = static_cast<float>(x) / static_cast<float>(size);
                const float v = static_cast<float>(y) / static_cast<float>(size);
                const float body = Fbm(u, v, cells, 3, seed);
                // Crests where a second noise crosses its middle: thin bright lines like wind ripples.
                const float ripple = Fbm(u, v, cells * 2, 2, seed + 977);
                // Full at 0.5 and gone about 0.07 either side; a ripple of 0.45 gives 0.3. A
                // larger factor makes thinner crests.
                const float crest = std::clamp(1.0f - std::abs(ripple - 0.5f) * 14.0f, 0.0f, 1.0f);
                Vec4 c = glm::mix(deep, shallow, body);
                c = glm::mix(c, Vec4(0.92f, 0.97f, 1.0f, c.a), crest * 0.45f);
                Put(rgba, size, x, y, c);
            }
    });
}

TexturePtr TextureGen::Clouds(int size, uint32_t seed, float coverage, int cells) {
    size = std::max(size, 2);
    cells = std::max(cells, 1);
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    return std::make_shared<Texture>(size, size, [=](std::vector<uint8_t>& rgba) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float u = static_cast<float>(x) / static_cast<float>(size);
                const float v = static_cast<float>(y) / static_cast<float>(size);
                // Coverage sets the threshold for this noise: at 0.5, cloud starts at n = 0.5 and
                // is solid from 0.75.
                const float n = Fbm(u, v, cells, 5, seed);
                // Soft-edged puffs: above the threshold the cloud thickens quickly.
                const float cover = std::clamp((n - (1.0f - coverage)) * 4.0f, 0.0f, 1.0f);
                const float shade = 0.86f + 0.14f * Fbm(u, v, cells * 2, 2, seed + 53);
                Put(rgba, size, x, y,
                    Vec4(shade, shade, std::min(1.0f, shade + 0.04f), cover * cover * (3 - 2 * cover)));
            }
    });
}

TexturePtr TextureGen::Gradient(int width, int height, const Vec4& top, const Vec4& bottom) {
    width = std::max(width, 1);
    // Two rows at least, so the division by height - 1 below is never by zero.
    height = std::max(height, 2);
    auto t = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        const Vec4 c = glm::mix(top, bottom, static_cast<float>(y) / static_cast<float>(height - 1));
        for (int x = 0; x < width; ++x) Put(*t, x, y, c);
    }
    // With Repeat, linear filtering would bleed the bottom colour into the top edge.
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    return t;
}

void TextureGen::HalfSize(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    out.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows (and columns) 2y and 2y + 1, or the one row there is.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            // A side of one texel reads it twice, which keeps the divisor at 4. An odd side drops
            // its last column: width 5 uses columns 0 to 3.
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const uint8_t* a = &rgba[(static_cast<size_t>(y0) * width + x0) * 4];
            const uint8_t* b = &rgba[(static_cast<size_t>(y0) * width + x1) * 4];
            const uint8_t* c = &rgba[(static_cast<size_t>(y1) * width + x0) * 4];
            const uint8_t* d = &rgba[(static_cast<size_t>(y1) * width + x1) * 4];
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            // The bytes are summed as int, so nothing overflows, and + 2 rounds to nearest: 0, 0,
            // 1, 1 gives 1.
            for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
}

// The constructor already fills the pixels with 255. Each call makes a new texture with its own
// id.
TexturePtr TextureGen::White() {
    auto t = std::make_shared<Texture>(1, 1);
    t->mipmaps = false;
    return t;
}

}  // namespace engine::render
