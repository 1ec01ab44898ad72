#include "support/ui/Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/PictureCodec.h"

namespace engine::ui::testing {

namespace {

Vec4 Texel(const render::Texture& t, int x, int y) {
    // Sampling near a border asks for texels one step outside the texture; clamping repeats the
    // edge texel for them.
    x = std::clamp(x, 0, t.Width() - 1);
    y = std::clamp(y, 0, t.Height() - 1);
    const uint8_t* p = &t.Pixels()[(size_t(y) * t.Width() + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Bilinear, on premultiplied values so transparent texels do not darken edges.
Vec4 Sample(const render::Texture& t, float u, float v) {
    // Texel centres lie at half steps, hence the 0.5: in a texture 4 wide, u = 0.125 gives x = 0,
    // exactly the first texel with no blending.
    const float x = u * t.Width() - 0.5f, y = v * t.Height() - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto pm = [&](int xx, int yy) {
        Vec4 c = Texel(t, xx, yy);
        return Vec4(Vec3(c) * c.w, c.w);
    };
    const Vec4 c =
        glm::mix(glm::mix(pm(x0, y0), pm(x0 + 1, y0), fx), glm::mix(pm(x0, y0 + 1), pm(x0 + 1, y0 + 1), fx), fy);
    return c;
}

}  // namespace

Vec4 Picture::At(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

Picture Composite(const render::UiDrawList& list, int width, int height, Vec4 clear) {
    // The clear colour goes in as it is, so one that is not opaque has to be given premultiplied.
    std::vector<Vec4> acc(size_t(width) * height, clear);
    for (const render::UiQuad& q : list.quads) {
        float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
        // A negative clip width means no clipping, while a width of 0 hides the quad entirely.
        if (q.clip.width >= 0) {
            x0 = std::max(x0, q.clip.x), y0 = std::max(y0, q.clip.y);
            x1 = std::min(x1, q.clip.x + q.clip.width), y1 = std::min(y1, q.clip.y + q.clip.height);
        }
        // Pixel-centre rule, as a GPU rasterises: neighbouring quads meet without seams or overlap.
        const int ix0 = std::max(0, int(std::ceil(x0 - 0.5f))), iy0 = std::max(0, int(std::ceil(y0 - 0.5f)));
        // The end is exclusive: a quad ending at 20.5 stops after pixel 19, and a neighbour
        // starting at 20.5 begins with pixel 20.
        const int ix1 = std::min(width, int(std::ceil(x1 - 0.5f))), iy1 = std::min(height, int(std::ceil(y1 - 0.5f)));
        for (int y = iy0; y < iy1; ++y) {
            for (int x = ix0; x < ix1; ++x) {
                const float cov = 1;
                // Measured from the quad's full rect, not the clipped one, so clipping cuts the
                // picture off instead of squeezing it.
                const float u = q.uv.x + (x + 0.5f - q.rect.x) / q.rect.width * q.uv.width;
                const float v = q.uv.y + (y + 0.5f - q.rect.y) / q.rect.height * q.uv.height;
                Vec4 src = q.texture ? Sample(*q.texture, u, v) : Vec4(1);
                // The sampled colour already carries the texel's alpha, so only the tint's alpha
                // is multiplied into it here.
                src = Vec4(Vec3(src) * Vec3(q.color) * q.color.w, src.w * q.color.w) * cov;  // premultiplied
                Vec4& d = acc[size_t(y) * width + x];
                d = Vec4(Vec3(src) + Vec3(d) * (1 - src.w), src.w + d.w * (1 - src.w));
            }
        }
    }
    Picture pic{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (size_t i = 0; i < acc.size(); ++i)
        for (int c = 0; c < 4; ++c) pic.rgba[i * 4 + c] = uint8_t(std::lround(std::clamp(acc[i][c], 0.0f, 1.0f) * 255));
    return pic;
}

bool SavePng(const Picture& p, const std::string& path) {
    return render::WritePng(path, p.width, p.height, p.rgba.data());
}

}  // namespace engine::ui::testing
