// What elements put into the draw list: fills, slices, text, toasts.
#include <cmath>
#include <limits>

#include "support/ui/UiFixture.h"
// FontCache is internal to the module: the tests swap its font files to check the missing-font path.
#include "engine/ui/FontCache.h"
#include "engine/ui/ShapeArt.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace engine::ui::testing {
namespace {

class UiDraw : public UiFixture {
protected:
    // With a zero pivot, (100, 100) is the lower-left corner. The draw list's y runs down from the
    // top of a 720-high screen, so the bottom edge is expected at 720 - 100 = 620.
    Image* MakeImage(Vec2 size = {400, 40}) {
        GameObject* canvas = MakeCanvas();
        GameObject* o = world.CreateObject("Bar", canvas);
        o->AddComponent<RectTransform>()->Place(Anchor::BottomLeft, {100, 100}, size);
        o->GetComponent<RectTransform>()->pivot = Vec2(0);
        return o->AddComponent<Image>();
    }
    // The box spans 100 to 700 across and 100 to 200 up; the alignment tests take their expected
    // edges from these numbers.
    Text* MakeText(const std::string& s, TextAlign align = TextAlign::MiddleCenter) {
        GameObject* canvas = MakeCanvas();
        GameObject* o = world.CreateObject("Label", canvas);
        o->AddComponent<RectTransform>()->Place(Anchor::BottomLeft, {100, 100}, {600, 100});
        o->GetComponent<RectTransform>()->pivot = Vec2(0);
        auto* t = o->AddComponent<Text>();
        t->style.align = align;
        t->SetText(s);
        return t;
    }
    // Tests that measure glyphs skip when this is false, so a machine without the font does not
    // fail them.
    static bool FontPresent(bool bold = false) { return FontCache::Instance().Available(bold); }
};

// The amount handed to the image and the amount it must report back.
struct FillCase {
    float set, expected;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << "set " << c.set << ", reads " << c.expected; }
class FillAmount : public UiDraw, public ::testing::WithParamInterface<FillCase> {};

// The clamp shows at once in FillAmount(), the cut only after a step has rebuilt the draw list.
// Rect and UV shrink together, which uncovers the picture instead of squashing it: at 0.3 the quad
// is 120 wide and uses 0.3 of the texture.
TEST_P(FillAmount, ClampsAndCutsTheQuad) {
    Image* img = MakeImage();
    img->type = Image::Type::Filled;
    img->SetFillAmount(GetParam().set);
    EXPECT_FLOAT_EQ(img->FillAmount(), GetParam().expected);
    Step();
    const auto& quads = ui->DrawList().quads;
    // An empty bar adds no quad at all, so there is nothing to index below.
    if (GetParam().expected == 0) {
        EXPECT_TRUE(quads.empty());
        return;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].rect.x, 100, 1e-3);
    EXPECT_NEAR(quads[0].rect.width, 400 * GetParam().expected, 1e-3);
    EXPECT_NEAR(quads[0].uv.width, GetParam().expected, 1e-5);
}

// NaN has to read as 0. It compares false with both limits, so a clamp built on plain comparisons
// could pass it through.
INSTANTIATE_TEST_SUITE_P(Amounts, FillAmount,
                         ::testing::Values(FillCase{-1, 0}, FillCase{0, 0}, FillCase{0.3f, 0.3f}, FillCase{1, 1},
                                           FillCase{2.5f, 1}, FillCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST_F(UiDraw, FillFromTheRightAndFromTheBottom) {
    Image* img = MakeImage();
    img->type = Image::Type::Filled;
    img->fillOrigin = 1;
    img->SetFillAmount(0.25f);
    Step();
    ASSERT_EQ(ui->DrawList().quads.size(), 1u);
    // A quarter of 400 is 100 units, and filling from the right leaves the first 300 empty.
    EXPECT_NEAR(ui->DrawList().quads[0].rect.x, 100 + 300, 1e-3);
    img->fillMethod = Image::FillMethod::Vertical;
    img->fillOrigin = 0;
    Step();
    const auto& q = ui->DrawList().quads[0];
    // The same quarter now applies to the height: 0.25 * 40 = 10.
    EXPECT_NEAR(q.rect.height, 10, 1e-3);
    EXPECT_NEAR(q.rect.y + q.rect.height, 720 - 100, 1e-3);  // grows up from the bottom edge
}

// The sweep is expected as alpha in the quad's texture, not as cut geometry, so the test reads
// pixels. It samples the middles of quadrants, well away from the edges of the sweep.
TEST_F(UiDraw, RadialFillMasksTheSweep) {
    Image* img = MakeImage({100, 100});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->SetFillAmount(0.25f);  // the top-right quarter, clockwise from the top
    Step();
    ASSERT_EQ(ui->DrawList().quads.size(), 1u);
    const render::Texture* t = ui->DrawList().quads[0].texture;
    ASSERT_NE(t, nullptr);
    auto alpha = [t](int x, int y) { return t->Pixels()[(size_t(y) * t->Width() + x) * 4 + 3]; };
    const int w = t->Width(), h = t->Height();
    EXPECT_EQ(alpha(w * 3 / 4, h / 4), 255);    // top-right
    EXPECT_EQ(alpha(w / 4, h / 4), 0);          // top-left
    EXPECT_EQ(alpha(w * 3 / 4, h * 3 / 4), 0);  // bottom-right
}

TEST_F(UiDraw, SlicedPanelKeepsItsCornersAndStretchesTheMiddle) {
    PanelStyle style;
    style.radius = 20;  // 40 texture pixels at 2 per unit
    Image* img = MakeImage({300, 160});
    img->SetSprite(ShapeArt::Panel(style));
    img->type = Image::Type::Sliced;
    Step();
    const auto& quads = ui->DrawList().quads;
    ASSERT_EQ(quads.size(), 9u);
    // Borders are kept in texture pixels; dividing by the pixels per unit gives the canvas units
    // that the quads use.
    const Vec4 border = img->GetSprite()->Border() / img->GetSprite()->PixelsPerUnit();
    EXPECT_NEAR(quads[0].rect.width, border.x, 1e-3);  // top-left corner at its own size
    EXPECT_NEAR(quads[0].rect.height, border.y, 1e-3);
    EXPECT_NEAR(quads[4].rect.width, 300 - border.x - border.z, 1e-3);  // centre takes the rest
    float area = 0;
    // Pieces that overlapped or left gaps would miss the panel's 48000 square units.
    for (const auto& q : quads) area += q.rect.width * q.rect.height;
    EXPECT_NEAR(area, 300 * 160, 0.5);

    // Smaller than its corners: they shrink instead of overlapping.
    img->gameObject().GetComponent<RectTransform>()->sizeDelta = {30, 30};
    // Two corners with a radius of 20 units cannot fit side by side in 30, so the top row has to
    // be scaled down to add up to 30.
    Step();
    float width = 0;  // the top row; the empty middle column adds no quads
    for (const auto& q : ui->DrawList().quads)
        if (q.rect.y == ui->DrawList().quads[0].rect.y) width += q.rect.width;
    EXPECT_NEAR(width, 30, 1e-3);
}

TEST_F(UiDraw, PreserveAspectFitsTheSpriteInside) {
    auto tex = std::make_shared<render::Texture>(200, 100);
    Image* img = MakeImage({400, 400});
    img->SetSprite(Sprite::FromTexture(tex));
    img->preserveAspect = true;
    Step();
    const auto& q = ui->DrawList().quads.at(0);
    EXPECT_NEAR(q.rect.width, 400, 1e-3);
    EXPECT_NEAR(q.rect.height, 200, 1e-3);
    // A 2:1 picture in a 400 square is 400 x 200 and leaves 200 spare, half of it above. The box's
    // top is at 720 - 100 - 400 = 220, so the picture starts at 320.
    EXPECT_NEAR(q.rect.y, 720 - 100 - 400 + 100, 1e-3);
}

TEST_F(UiDraw, TextProducesQuadsThatFollowItsAlignment) {
    if (!FontPresent()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    Text* t = MakeText("Target :   12", TextAlign::MiddleRight);
    t->style.fontSize = 40;
    Step();
    ASSERT_EQ(ui->DrawList().quads.size(), 1u);
    // A copy, not a reference: the next step changes the draw list, and the longer text is
    // compared with this width.
    const auto q = ui->DrawList().quads[0];
    ASSERT_NE(q.texture, nullptr);
    EXPECT_NEAR(q.rect.x + q.rect.width, 700, 1.0);                // right edge of the rect
    EXPECT_NEAR(q.rect.y + q.rect.height * 0.5f, 720 - 150, 3.0);  // vertically centred
    EXPECT_GT(q.rect.width, 150);

    t->SetText("Target :   12345");
    Step();
    EXPECT_GT(ui->DrawList().quads[0].rect.width, q.rect.width);

    t->SetText("Loading\nLoading.");  // two lines, two quads
    Step();
    ASSERT_EQ(ui->DrawList().quads.size(), 2u);
    EXPECT_GT(ui->DrawList().quads[1].rect.y, ui->DrawList().quads[0].rect.y);
}

TEST_F(UiDraw, TextOutlineAndShadowDrawBehindTheFill) {
    if (!FontPresent(true)) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    Text* t = MakeText("GO");
    TextStyle s;
    s.fontSize = 60;
    s.bold = true;
    s.color = {1, 0.9f, 0.2f, 1};
    s.outlineWidth = 3;
    s.shadowOffset = {0, -4};
    t->SetStyle(s);
    Step();
    const auto& quads = ui->DrawList().quads;
    // The order in the list is the drawing order, so what comes first ends up behind. An offset of
    // -4 points down in canvas units, which is a larger y in the draw list.
    ASSERT_EQ(quads.size(), 3u);  // shadow, outline, fill
    EXPECT_GT(quads[1].rect.width, quads[2].rect.width);
    EXPECT_GT(quads[0].rect.y, quads[1].rect.y);  // the shadow sits lower
    EXPECT_EQ(quads[2].color, s.color);
}

TEST_F(UiDraw, BestFitShrinksLongText) {
    if (!FontPresent()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    Text* t = MakeText("A caption far too long for the little box it was given");
    t->style.bestFit = true;
    Step();
    // One quad means one line: the caption must shrink to the 600-wide box, not wrap.
    ASSERT_EQ(ui->DrawList().quads.size(), 1u);
    EXPECT_LE(ui->DrawList().quads[0].rect.width, 600.5f);
}

// The font is looked for again as frames go by, yet the complaint may appear only once. The cache
// is shared by the whole process, so the real paths must go back before the test ends; the loop
// uses EXPECT because a failed ASSERT would return before that.
TEST_F(UiDraw, MissingFontLogsOnceAndDrawsNothing) {
    testing_support::LogCapture log;
    FontCache::Instance().SetFontFiles("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
    MakeText("Hello");
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_TRUE(ui->DrawList().quads.empty());
    }
    FontCache::Instance().SetFontFiles("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    size_t mentions = 0;
    for (const auto& l : log.Lines()) mentions += l.text.find("Regular.ttf") != std::string::npos;
    EXPECT_EQ(mentions, 1u);
}

TEST_F(UiDraw, ToastShowsAtTheBottomForTwoSecondsEvenWhilePaused) {
    ui->ShowToast("Ads are not ready to show.Please try again.");
    world.SetTimeScale(0);  // a paused game still shows and clears its toasts
    Step(60);               // 1 s
    ASSERT_TRUE(ui->GetToast().Visible());
    ASSERT_FALSE(ui->DrawList().quads.empty());
    for (const auto& q : ui->DrawList().quads) EXPECT_GT(q.rect.y, 720 * 0.7f);
    ui->ShowToast("Second");
    // 60 + 66 frames at 60 a second make 2.1 s, just past the first toast's two seconds. The 130
    // frames after that outlast the second one, which had been up for about 0.1 s.
    Step(66);  // 2.1 s: the first is gone, the queued one shows
    EXPECT_EQ(ui->GetToast().CurrentMessage(), "Second");
    Step(130);
    EXPECT_FALSE(ui->GetToast().Visible());
    EXPECT_TRUE(ui->DrawList().quads.empty());
}

}  // namespace
}  // namespace engine::ui::testing
