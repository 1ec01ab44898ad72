// The player's text size: a label grows with it as far as its box allows, never draws smaller than
// it would at 100 %, and never leaves its box where it fitted at 100 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "engine/ui/FontCache.h"
#include "engine/ui/Text.h"
#include "support/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

struct SizeCase {
    const char* name;
    const char* text;
    Vec2 box;  // canvas units at 1280 x 720 (one unit a pixel)
    bool wrap, bestFit;
    // A line's glyph height at 125 % and 150 % over that at 100 %, within a pixel or two.
    float grows125, grows150;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class TextSize : public UiFixture, public ::testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        if (!FontCache::Instance().Available(false)) GTEST_SKIP() << "no DejaVu font";
    }
    void TearDown() override { Text::SetSizeScale(1); }

    // The glyphs drawn at `scale`, in window pixels, and the height of a line of them.
    render::UiRect DrawnAt(float scale, float* lineHeight = nullptr) {
        Text::SetSizeScale(scale);
        Step();
        float tallest = 0;
        for (const auto& q : ui->DrawList().quads) tallest = std::max(tallest, q.rect.height);
        if (lineHeight) *lineHeight = tallest;
        return text->DrawnRect();
    }
    Text* MakeText(const SizeCase& c) {
        GameObject* o = world.CreateObject("Label", canvas);
        o->AddComponent<RectTransform>()->Place(Anchor::BottomLeft, {100, 100}, c.box);
        auto* t = o->AddComponent<Text>();
        TextStyle s;
        s.fontSize = 32;
        s.wrap = c.wrap;
        s.bestFit = c.bestFit;
        t->SetStyle(s);
        t->SetText(c.text);
        return t;
    }
    GameObject* canvas = MakeCanvas();
    Text* text = nullptr;
};

TEST_P(TextSize, ALabelGrowsAsFarAsItsBoxAllowsAndNeverBelowItsDesignedSize) {
    const SizeCase& c = GetParam();
    text = MakeText(c);
    float baseLine = 0;
    const render::UiRect base = DrawnAt(1, &baseLine);
    ASSERT_GT(baseLine, 0);
    const render::UiRect box = text->gameObject().GetComponent<RectTransform>()->WindowRect();
    for (const auto& [scale, grows] : {std::pair{1.25f, c.grows125}, std::pair{1.5f, c.grows150}}) {
        SCOPED_TRACE(scale);
        float line = 0;
        const render::UiRect d = DrawnAt(scale, &line);
        EXPECT_NEAR(line / baseLine, grows, 2.5f / baseLine) << "line " << line << " at 100 % " << baseLine;
        EXPECT_GE(d.width, base.width - 1) << "smaller than at 100 %";
        EXPECT_GE(d.x, box.x - 0.5f);
        EXPECT_LE(d.x + d.width, box.x + box.width + 0.5f);
        EXPECT_GE(d.y, box.y - 0.5f);
        EXPECT_LE(d.y + d.height, box.y + box.height + 0.5f);
    }
    // Back to 100 %: as first drawn.
    const render::UiRect again = DrawnAt(1);
    EXPECT_EQ(again.width, base.width);
    EXPECT_EQ(again.height, base.height);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TextSize,
    ::testing::Values(
        // Room to grow: the full size.
        SizeCase{"roomy", "PLAY", {600, 120}, false, false, 1.25f, 1.5f},
        // A box that holds the word at 100 % and 125 % only: 150 % shrinks back to what fits.
        SizeCase{"narrow", "SETTINGS", {205, 120}, false, false, 1.25f, 1.25f},
        // A box just as high as the line at 100 %: the text keeps its size rather than being cut.
        SizeCase{"tight", "PLAY", {600, 38}, false, false, 1, 1},
        // A title already shrunk to fit at 100 % stays as it is.
        SizeCase{"best fit", "LEVEL COMPLETE!", {200, 60}, false, true, 1, 1},
        // A wrapped body grows into more lines within its height.
        SizeCase{"wrapped", "Watch a short video to get a free gift of coins", {420, 240}, true, false, 1.25f, 1.5f}),
    [](const auto& paramInfo) {
        std::string n = paramInfo.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// A toast's pill grows to hold its larger text, one line or several.
class ToastSize : public UiFixture {
protected:
    void TearDown() override { Text::SetSizeScale(1); }
};

TEST_F(ToastSize, ThePillGrowsWithTheTextAndHoldsIt) {
    if (!FontCache::Instance().Available(false)) GTEST_SKIP() << "no DejaVu font";
    const Toast& toast = ui->GetToast();
    for (const char* message :
         {"Saved", "Ads are not ready to show. Please try again in a minute or two, when the network has found one."}) {
        SCOPED_TRACE(message);
        render::UiRect pill[2], glyphs[2];
        const float scales[2] = {1, 1.5f};
        for (int i = 0; i < 2; ++i) {
            Text::SetSizeScale(scales[i]);
            ui->ShowToast(message);
            Step(30);
            ui->DrawList();
            pill[i] = toast.DrawnRect();
            glyphs[i] = toast.Label().DrawnRect();
            ASSERT_GT(glyphs[i].width, 0);
            EXPECT_GE(glyphs[i].x, pill[i].x);
            EXPECT_LE(glyphs[i].x + glyphs[i].width, pill[i].x + pill[i].width);
            EXPECT_GE(glyphs[i].y, pill[i].y);
            EXPECT_LE(glyphs[i].y + glyphs[i].height, pill[i].y + pill[i].height);
            EXPECT_GE(pill[i].x, 0);
            EXPECT_LE(pill[i].x + pill[i].width, 1280);
            Step(150);  // gone before the next
        }
        EXPECT_GT(pill[1].height, pill[0].height * 1.3f);
        EXPECT_GT(glyphs[1].height, glyphs[0].height * 1.3f);
    }
}

}  // namespace
}  // namespace engine::ui::testing
