#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/i18n/Language.h"
#include "engine/ui/FontCache.h"

namespace engine::ui {

namespace {

float sizeScale = 1;

// Blank lines are kept because they take up height: "a\n\nb" gives three entries, and an empty
// string gives one empty entry. Dropping '\r' makes CRLF text split like LF text.
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> lines(1);
    for (char c : s) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back() += c;
    }
    return lines;
}

// Greedy word wrap at spaces; a single word wider than the rect stays on its own line.
std::vector<std::string> Wrap(const std::vector<std::string>& lines, float maxWidth, int px, bool bold) {
    FontCache& fonts = FontCache::Instance();
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (fonts.Measure(line, px, bold).x <= maxWidth) {
            out.push_back(line);
            continue;
        }
        std::string current;
        size_t i = 0;
        // The bound includes line.size() so that a trailing space still yields its last, empty
        // word; i then becomes size + 1 and the loop ends.
        while (i <= line.size()) {
            size_t j = line.find(' ', i);
            if (j == std::string::npos) j = line.size();
            const std::string word = line.substr(i, j - i);
            std::string candidate = current;
            if (!candidate.empty()) candidate += ' ';
            candidate += word;
            // With room for about five characters, "aa bb cc" grows to "aa bb", the third word
            // overflows, so "aa bb" is pushed and "cc" starts the next line. Testing current first
            // stops an overlong opening word from pushing an empty line.
            if (!current.empty() && fonts.Measure(candidate, px, bold).x > maxWidth) {
                out.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            i = j + 1;
        }
        out.push_back(current);
    }
    return out;
}

}  // namespace

void Text::SetText(i18n::Message text) {
    if (text == message_ && generation_ != 0) return;
    message_ = std::move(text);
    generation_ = 0;
}

const std::string& Text::GetText() const {
    // A verbatim text is resolved once; a translated one again after each change of language.
    const uint64_t now = i18n::Language::Generation();
    if (generation_ == 0 || (generation_ != now && message_.Translates())) {
        text_ = message_.Resolve();
        generation_ = now;
    }
    return text_;
}

void Text::SetStyle(const TextStyle& s) {
    style = s;
    SetColor(s.color);
}

void Text::SetSizeScale(float scale) { sizeScale = std::clamp(scale, 0.5f, 3.0f); }
float Text::SizeScale() { return sizeScale; }

Vec2 Text::MeasureWrapped(const std::string& text, int pixelSize, bool bold, float maxWidth) {
    FontCache& fonts = FontCache::Instance();
    const std::vector<std::string> lines = Wrap(SplitLines(text), maxWidth, pixelSize, bold);
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, fonts.Measure(line, pixelSize, bold).x);
    return {widest, float(fonts.LineHeight(pixelSize, bold)) * float(lines.size())};
}

const Text::Layout& Text::LayoutFor(int basePx, int grownPx, float boxW, float boxH) {
    Layout& l = layout_;
    const bool measured = style.wrap || style.bestFit || grownPx != basePx;
    const std::string& text = GetText();
    if (l.text == text && l.basePx == basePx && l.grownPx == grownPx && l.wrap == style.wrap &&
        l.bestFit == style.bestFit && l.bold == style.bold && l.lineSpacing == style.lineSpacing &&
        (!measured || (std::abs(l.boxW - boxW) < 0.5f && std::abs(l.boxH - boxH) < 0.5f)))
        return l;
    FontCache& fonts = FontCache::Instance();
    const bool bold = style.bold;
    // The lines at `px` and the share of it that would fit the box (1 or more: it fits).
    const auto lay = [&](int px, std::vector<std::string>& lines) {
        lines = SplitLines(text);
        if (style.wrap) lines = Wrap(lines, boxW, px, bold);
        float widest = 0;
        for (const auto& line : lines) widest = std::max(widest, fonts.Measure(line, px, bold).x);
        const float height = float(fonts.LineHeight(px, bold)) * style.lineSpacing * float(lines.size());
        float k = 1;
        if (widest > boxW && widest > 0) k = std::min(k, boxW / widest);
        if (height > boxH && height > 0) k = std::min(k, boxH / height);
        return k;
    };
    // As designed: the base size, shrunk to fit when the style asks for it.
    std::vector<std::string> lines;
    int px = basePx;
    const float k = lay(px, lines);
    if (style.bestFit && k < 1) px = std::max(1, int(std::floor(float(px) * k)));
    // A larger text size: the largest size up to the grown one that fits the box, never below the
    // designed one. Wrapping changes with the size, so a wrapped text steps down a little at a time.
    std::vector<std::string> grownLines;
    for (int size = grownPx; size > px;) {
        const float fit = lay(size, grownLines);
        if (fit >= 1) {
            px = size;
            lines = std::move(grownLines);
            break;
        }
        size = std::min(size - 1, int(std::floor(float(size) * (style.wrap ? std::max(fit, 0.94f) : fit))));
    }
    l = Layout{text, basePx, grownPx, boxW, boxH, style.wrap, style.bestFit, bold, style.lineSpacing, std::move(lines),
               px};
    return l;
}

void Text::Populate(DrawContext& ctx) {
    drawn_ = {0, 0, 0, 0};
    if (GetText().empty()) return;
    FontCache& fonts = FontCache::Instance();
    const bool bold = style.bold;
    if (!fonts.Available(bold)) return;

    // Raster size follows the canvas; the Transform's scale only stretches the quads.
    const float canvasScale = std::max(ctx.canvasScale, 1e-4f);
    const Vec2 extra = ctx.pixelsPerUnit / canvasScale;  // Transform scales up to here
    if (extra.x <= 0 || extra.y <= 0) return;
    const float boxW = ctx.rect.width / extra.x, boxH = ctx.rect.height / extra.y;  // canvas-scale pixels
    const Layout& lay = LayoutFor(std::max(1, int(std::lround(style.fontSize * canvasScale))),
                                  std::max(1, int(std::lround(style.fontSize * sizeScale * canvasScale))), boxW, boxH);
    const std::vector<std::string>& lines = lay.lines;
    const int px = lay.px;

    const float lineH = float(fonts.LineHeight(px, bold)) * style.lineSpacing;
    const float blockH = lineH * float(lines.size());
    const int a = int(style.align);
    const int col = a % 3, row = a / 3;
    float y0 = 0;  // offset of the block's top inside the box, canvas-scale pixels
    if (row == 1) y0 = (boxH - blockH) * 0.5f;
    else if (row == 2) y0 = boxH - blockH;

    const Vec4 color = DrawColor(ctx);
    const int outline = style.outlineWidth > 0 ? std::max(1, int(std::lround(style.outlineWidth * canvasScale))) : 0;
    const Vec2 shadow = style.shadowOffset * canvasScale;
    const bool hasShadow = shadow.x != 0 || shadow.y != 0;

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        render::TexturePtr tex = fonts.Render(line, px, bold, 0);
        if (!tex) continue;
        const float w = float(tex->Width()), h = float(tex->Height());
        float x = 0;
        if (col == 1) x = (boxW - w) * 0.5f;
        else if (col == 2) x = boxW - w;
        // Whole pixels at the canvas scale keep glyphs crisp when no Transform scale applies.
        x = std::round(x);
        const float y = std::round(y0 + lineH * float(i) + (lineH - h) * 0.5f);
        auto place = [&](float lx, float ly, float lw, float lh) {
            return render::UiRect{ctx.rect.x + lx * extra.x, ctx.rect.y + ly * extra.y, lw * extra.x, lh * extra.y};
        };
        if (hasShadow) {
            Vec4 sc = style.shadowColor;
            sc.w *= color.w;
            if (outline > 0) {
                if (auto o = fonts.Render(line, px, bold, outline))
                    ctx.AddQuad(
                        o, place(x - outline + shadow.x, y - outline - shadow.y, float(o->Width()), float(o->Height())),
                        {0, 0, 1, 1}, sc);
            } else {
                ctx.AddQuad(tex, place(x + shadow.x, y - shadow.y, w, h), {0, 0, 1, 1}, sc);
            }
        }
        if (outline > 0) {
            if (auto o = fonts.Render(line, px, bold, outline)) {
                Vec4 oc = style.outlineColor;
                oc.w *= color.w;
                ctx.AddQuad(o, place(x - outline, y - outline, float(o->Width()), float(o->Height())), {0, 0, 1, 1},
                            oc);
            }
        }
        const render::UiRect glyphs = place(x, y, w, h);
        ctx.AddQuad(tex, glyphs, {0, 0, 1, 1}, color);
        if (drawn_.width <= 0) {
            drawn_ = glyphs;
        } else {
            const float left = std::min(drawn_.x, glyphs.x), top = std::min(drawn_.y, glyphs.y);
            const float right = std::max(drawn_.x + drawn_.width, glyphs.x + glyphs.width);
            const float bottom = std::max(drawn_.y + drawn_.height, glyphs.y + glyphs.height);
            drawn_ = {left, top, right - left, bottom - top};
        }
    }
}

}  // namespace engine::ui
