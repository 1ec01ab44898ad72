/*
 * Draws a sprite, or a plain colour without one, as one quad, as nine slices or partly filled.
 * Populate picks the path: straight fills crop the rect and its uv together, a sliced fill narrows
 * the rect before slicing, and a radial fill goes through a masked texture that the image keeps
 * between frames. The sliced and radial paths fall back to DrawSimple when there is no border or
 * the fill is complete.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {

namespace {

// The pixel source for a radial fill without a sprite, made on first use and shared by all images.
const render::TexturePtr& WhiteTexture() {
    static const render::TexturePtr white = [] {
        auto t = std::make_shared<render::Texture>(64, 64);
        t->mipmaps = false;
        t->wrap = render::Texture::Wrap::Clamp;
        return t;
    }();
    return white;
}

}  // namespace

// NaN is caught first because clamp would let it through: its comparisons are all false.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Populate(DrawContext& ctx) {
    const Vec4 color = DrawColor(ctx);
    const render::UiRect r = ctx.rect;
    if (type == Type::Sliced) return DrawSliced(ctx, r, color);
    if (type != Type::Filled) return DrawSimple(ctx, r, color);

    switch (fillMethod) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            const render::UiRect uv = sprite_ ? sprite_->Uv() : render::UiRect{0, 0, 1, 1};
            render::UiRect fr = r, fuv = uv;
            const float a = fillAmount_;
            if (fillMethod == FillMethod::Horizontal) {
                // Rect and uv shrink by the same share, so the sprite is cropped, not squashed.
                fr.width = r.width * a;
                fuv.width = uv.width * a;
                // Origin 1 keeps the right end: with x 10, width 200 and amount 0.25, the quad
                // starts at 160.
                if (fillOrigin == 1) {
                    fr.x = r.x + r.width - fr.width;
                    fuv.x = uv.x + uv.width - fuv.width;
                }
            } else {
                fr.height = r.height * a;
                fuv.height = uv.height * a;
                if (fillOrigin == 0) {  // from the bottom: keep the lower part (window y grows down)
                    fr.y = r.y + r.height - fr.height;
                    fuv.y = uv.y + uv.height - fuv.height;
                }
            }
            ctx.AddQuad(sprite_ ? sprite_->Texture() : nullptr, fr, fuv, color);
            return;
        }
        case FillMethod::HorizontalSliced: {
            render::UiRect fr = r;
            // Narrowing before slicing keeps both end caps whole at any amount, where cropping
            // would cut one off.
            fr.width = r.width * fillAmount_;
            if (fillOrigin == 1) fr.x = r.x + r.width - fr.width;
            return DrawSliced(ctx, fr, color);
        }
        case FillMethod::Radial360: return DrawRadial(ctx, r, color);
    }
}

void Image::DrawSimple(DrawContext& ctx, const render::UiRect& rect, const Vec4& color) {
    if (!sprite_) return ctx.AddQuad(nullptr, rect, {0, 0, 1, 1}, color);
    render::UiRect r = rect;
    if (preserveAspect && sprite_->Rect().width > 0 && sprite_->Rect().height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = sprite_->Rect().width / sprite_->Rect().height;
        // The rect is wider than the sprite's shape, so the height decides: a square sprite in 200
        // by 100 becomes 100 wide, moved in by 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    ctx.AddQuad(sprite_->Texture(), r, sprite_->Uv(), color);
}

// Nine quads: corners keep their size (in canvas units), edges stretch one way, the centre both.
void Image::DrawSliced(DrawContext& ctx, const render::UiRect& r, const Vec4& color) {
    if (!sprite_ || !sprite_->HasBorder()) return DrawSimple(ctx, r, color);
    const auto& tex = sprite_->Texture();
    const render::UiRect sr = sprite_->Rect();
    const Vec4 b = sprite_->Border();  // left, top, right, bottom (texture pixels)
    const float ppu = sprite_->PixelsPerUnit();
    // Texture pixels become canvas units, then window pixels: a border of 20 at 2 pixels per unit
    // and a scale of 3 is 30 wide.
    float l = b.x / ppu * ctx.pixelsPerUnit.x, rt = b.z / ppu * ctx.pixelsPerUnit.x;
    float t = b.y / ppu * ctx.pixelsPerUnit.y, bt = b.w / ppu * ctx.pixelsPerUnit.y;
    // A rect smaller than its corners shrinks them evenly rather than overlapping them.
    if (l + rt > r.width && l + rt > 0) {
        // Corners of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5, with nothing left for
        // the middle.
        const float k = r.width / (l + rt);
        l *= k, rt *= k;
    }
    if (t + bt > r.height && t + bt > 0) {
        const float k = r.height / (t + bt);
        t *= k, bt *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + t, r.y + r.height - bt, r.y + r.height};
    const float tw = float(tex->Width()), th = float(tex->Height());
    // The uv cuts use the full border even when the corners were shrunk, so corners are scaled
    // rather than cropped.
    const float us[4] = {sr.x / tw, (sr.x + b.x) / tw, (sr.x + sr.width - b.z) / tw, (sr.x + sr.width) / tw};
    const float vs[4] = {sr.y / th, (sr.y + b.y) / th, (sr.y + sr.height - b.w) / th, (sr.y + sr.height) / th};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            ctx.AddQuad(tex, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                        {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
}

// Quads are axis-aligned, so a sweep is drawn from a masked copy of the sprite, remade only when the
// amount moves by a visible step.
void Image::DrawRadial(DrawContext& ctx, const render::UiRect& r, const Vec4& color) {
    // Neither end needs a mask: zero draws nothing and a full circle is the plain sprite.
    if (fillAmount_ <= 0) return;
    if (fillAmount_ >= 1) return DrawSimple(ctx, r, color);
    const render::TexturePtr& src = sprite_ ? sprite_->Texture() : WhiteTexture();
    const render::UiRect sr =
        sprite_ ? sprite_->Rect() : render::UiRect{0, 0, float(src->Width()), float(src->Height())};
    // Amount in steps of 1/1024, with the direction in the lowest bit: half, clockwise, is 512 * 2
    // + 1 = 1025.
    const int key = int(std::lround(fillAmount_ * 1024)) * 2 + (fillClockwise ? 1 : 0);
    const int w = std::max(1, int(sr.width)), h = std::max(1, int(sr.height));
    // Colour is not compared, since it is applied as a tint when the quad is drawn.
    if (!radialTexture_ || radialSprite_ != sprite_.get() || radialKey_ != key || radialTexture_->Width() != w ||
        radialTexture_->Height() != h) {
        if (!radialTexture_ || radialTexture_->Width() != w || radialTexture_->Height() != h) {
            radialTexture_ = std::make_shared<render::Texture>(w, h);
            radialTexture_->mipmaps = false;
            radialTexture_->wrap = render::Texture::Wrap::Clamp;
        }
        // Taken from the key, not from fillAmount_, so equal keys always mean equal pictures; 1025
        // gives 512 / 1024, half a turn.
        const float sweep = float(key / 2) / 1024.0f * 2.0f * std::numbers::pi_v<float>;
        const auto& in = src->Pixels();
        auto& out = radialTexture_->MutablePixels();
        const float cx = w * 0.5f, cy = h * 0.5f;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                // The swapped arguments measure from straight up: a pixel directly to the right is
                // at a quarter turn clockwise, or three quarters once dx is negated and the result
                // wrapped.
                float ang = std::atan2(fillClockwise ? dx : -dx, -dy);  // 0 at the top
                if (ang < 0) ang += 2.0f * std::numbers::pi_v<float>;
                // Times an angle, this gives arc length in pixels, so coverage is 0.5 on the
                // sweep's end and full half a pixel inside. Within one pixel of the centre, the
                // extra 1 keeps the start edge from dimming anything.
                const float rad = std::sqrt(dx * dx + dy * dy);
                // Antialias both edges of the sweep by their distance in pixels along the arc.
                const float cov = std::clamp((sweep - ang) * rad + 0.5f, 0.0f, 1.0f) *
                                  std::clamp(ang * rad + 0.5f + (rad < 1 ? 1.0f : 0.0f), 0.0f, 1.0f);
                // Clamping keeps the read inside the source when the sprite's rect reaches past
                // it.
                const int sx = std::clamp(int(sr.x) + x, 0, src->Width() - 1);
                const int sy = std::clamp(int(sr.y) + y, 0, src->Height() - 1);
                const size_t si = (size_t(sy) * src->Width() + sx) * 4, di = (size_t(y) * w + x) * 4;
                out[di + 0] = in[si + 0];
                out[di + 1] = in[si + 1];
                out[di + 2] = in[si + 2];
                // Only alpha takes the coverage; scaling the colour as well would darken the
                // edges.
                out[di + 3] = uint8_t(std::lround(in[si + 3] * cov));
            }
        }
        radialTexture_->MarkChanged();
        radialSprite_ = sprite_.get();
        radialKey_ = key;
    }
    // The masked copy holds just the sprite's own area, so its uv is the whole texture.
    ctx.AddQuad(radialTexture_, r, {0, 0, 1, 1}, color);
}

}  // namespace engine::ui
