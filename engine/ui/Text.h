#pragma once
// A label in DejaVu Sans. Sizes are in canvas units; the string is rasterised at the canvas's pixel
// size so it stays sharp on every screen, and scaled with the element's Transform (popups).
#include <string>
#include <vector>

#include "engine/i18n/Message.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    float fontSize = 32;
    bool bold = false;
    Vec4 color{1, 1, 1, 1};
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;       // break lines at spaces to fit the rect's width
    bool bestFit = false;    // shrink (never grow) so the text fits its rect
    float outlineWidth = 0;  // canvas units; 0 none
    Vec4 outlineColor{0, 0, 0, 1};
    Vec2 shadowOffset{0};  // canvas units, y up (a shadow below is negative y); zero none
    Vec4 shadowColor{0, 0, 0, 0.5f};
    float lineSpacing = 1;
};

// Labels let pointer hits through by default (raycastTarget false), so a caption never steals a press
// from its button or a drag area; set it to true for a text that is itself a hit target.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    // The text in the current language.
    const std::string& GetText() const;
    // A plain string is shown as it stands; a Message from Tr() is translated, again whenever the
    // language changes.
    void SetText(i18n::Message text);
    const i18n::Message& GetMessage() const { return message_; }

    // The colour goes through Graphic::Color()/SetColor(); the style's colour is applied by SetStyle.
    void SetStyle(const TextStyle& style);
    TextStyle style;

    // The player's text size for every label, 1 = as designed (1.25 and 1.5 for larger texts). A
    // label grows by it as far as its box allows, and never draws smaller than it would at 1: a box
    // too small for the larger size keeps the text at its designed size, so nothing is cut.
    static void SetSizeScale(float scale);
    static float SizeScale();
    // The pixel size of `text` at `pixelSize`, its lines broken at spaces to fit `maxWidth` as a
    // wrapping label breaks them: what a box that grows with its text measures.
    static Vec2 MeasureWrapped(const std::string& text, int pixelSize, bool bold, float maxWidth);

    void Populate(DrawContext& ctx) override;
    // Where the last draw put the glyphs, in window pixels (width 0 when nothing was drawn): what a
    // layout check holds against the pictures and buttons around a text.
    const render::UiRect& DrawnRect() const { return drawn_; }
    // The pixel size of the last layout: after a best fit or a text size change, what the glyphs are drawn at.
    int DrawnPixelSize() const { return layout_.px; }

private:
    // Line breaking and best fit measure the string; their result is kept until an input changes.
    struct Layout {
        std::string text;
        int basePx = 0, grownPx = 0;
        float boxW = -1, boxH = -1;
        bool wrap = false, bestFit = false, bold = false;
        float lineSpacing = 1;
        std::vector<std::string> lines;
        int px = 0;
    };
    const Layout& LayoutFor(int basePx, int grownPx, float boxW, float boxH);

    i18n::Message message_;
    mutable std::string text_;
    mutable uint64_t generation_ = 0;  // the language's generation text_ was resolved in
    Layout layout_;
    render::UiRect drawn_{0, 0, 0, 0};
};

}  // namespace engine::ui
