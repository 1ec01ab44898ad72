// Anchors, scaling from the reference resolution, Transform offsets and scales, draw order.
#include <cmath>

#include "support/ui/UiFixture.h"
#include "engine/ui/RectMask.h"

namespace engine::ui::testing {
namespace {

// An empty subclass gives the plain tests their own suite name while they keep the fixture's
// world, ui and helpers.
class UiLayout : public UiFixture {};

struct ScreenCase {
    int width, height;
};
// GoogleTest finds this through the argument's namespace and prints a failing case as, for
// example, 2520x1080 instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

// UiFixture already derives from ::testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class CornerAnchors : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// Phones run from 16:9 to 21:9: the height sets the scale, and anchored elements keep to their edges.
TEST_P(CornerAnchors, CornerButtonsStayInTheirCorners) {
    const auto [w, h] = GetParam();
    ui->SetScreenSize(w, h);
    GameObject* canvas = MakeCanvas();
    // The offset is in canvas units with y up, so a top-right element needs negative values in
    // both axes to move inward.
    auto place = [&](const char* name, Anchor a, Vec2 pos) {
        GameObject* o = world.CreateObject(name, canvas);
        o->AddComponent<RectTransform>()->Place(a, pos, {100, 80});
        o->AddComponent<Image>();
        return o->GetComponent<RectTransform>();
    };
    RectTransform* topRight = place("Pause", Anchor::TopRight, {-20, -20});
    RectTransform* bottomLeft = place("Brake", Anchor::BottomLeft, {30, 40});
    RectTransform* center = place("Title", Anchor::Center, {0, 0});
    Step();
    // The expected values are worked out by hand from a 720-unit reference height. At 2520x1080
    // the scale is 1.5.
    const float s = h / 720.0f;
    const auto tr = topRight->WindowRect();
    // WindowRect is in window pixels with y down from the top. At 2520x1080 the right edge lies at
    // 2520 - 30 = 2490, the top at 30, and the size is 150 by 120.
    EXPECT_NEAR(tr.x + tr.width, w - 20 * s, 0.01);
    EXPECT_NEAR(tr.y, 20 * s, 0.01);
    EXPECT_NEAR(tr.width, 100 * s, 0.01);
    EXPECT_NEAR(tr.height, 80 * s, 0.01);
    const auto bl = bottomLeft->WindowRect();
    EXPECT_NEAR(bl.x, 30 * s, 0.01);
    // The 40 units are measured up from the bottom edge, so the rect's lower side is compared:
    // 1080 - 60 = 1020 at scale 1.5.
    EXPECT_NEAR(bl.y + bl.height, h - 40 * s, 0.01);
    const auto c = center->WindowRect();
    EXPECT_NEAR(c.x + c.width * 0.5f, w * 0.5f, 0.01);
    EXPECT_NEAR(c.y + c.height * 0.5f, h * 0.5f, 0.01);
    // The button is hit where it is drawn.
    EXPECT_EQ(ui->Raycast({tr.x + 5, tr.y + 5}), &topRight->gameObject());
}

// The three 1080-high screens share the scale 1.5 and differ only in width, so an anchor that
// ignored the real width would fail on some of them.
INSTANTIATE_TEST_SUITE_P(Screens, CornerAnchors,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{1920, 1080}, ScreenCase{2520, 1080},
                                           ScreenCase{2400, 1080}));

TEST_F(UiLayout, MatchingTheWidthScalesByWidth) {
    ui->SetScreenSize(2560, 1080);
    GameObject* canvas = MakeCanvas();
    // At 0 only the width counts: 2560 over a reference of 1280 gives 2, although the height alone
    // would give 1.5.
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 0;
    Step();
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 2.0f, 1e-5);
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 0.5f;
    Step();
    // Halfway, the two scales blend as a geometric mean: sqrt(2 * 1.5) is about 1.732. A plain
    // average would be 1.75, well outside the tolerance.
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), std::sqrt(2.0f * 1.5f), 1e-4);
}

TEST_F(UiLayout, StretchedBarSpansTheWidthWithItsMargins) {
    ui->SetScreenSize(2520, 1080);
    GameObject* canvas = MakeCanvas();
    GameObject* bar = world.CreateObject("TopBar", canvas);
    // With a stretched anchor the x size is added to the parent's width, so 0 means the full
    // width; the height stays a fixed 90 units.
    bar->AddComponent<RectTransform>()->Place(Anchor::StretchTop, {0, 0}, {0, 90});
    auto* inner = world.CreateObject("Inner", bar)->AddComponent<RectTransform>();
    inner->Fill({10, 5, 10, 5});
    Step();
    const auto r = bar->GetComponent<RectTransform>()->WindowRect();
    EXPECT_NEAR(r.x, 0, 1e-3);
    EXPECT_NEAR(r.width, 2520, 1e-3);
    EXPECT_NEAR(r.height, 90 * 1.5f, 1e-3);
    // The margins are canvas units and scale too: 10 and 5 become 15 and 7.5 pixels at 1.5, taken
    // off both sides of the 2520 by 135 bar.
    const auto i = inner->WindowRect();
    EXPECT_NEAR(i.x, 15, 1e-3);
    EXPECT_NEAR(i.width, 2520 - 30, 1e-3);
    EXPECT_NEAR(i.y, 7.5f, 1e-3);
    EXPECT_NEAR(i.height, 135 - 15, 1e-3);
}

TEST_F(UiLayout, TransformOffsetAndScaleMoveTheRectAndItsChildren) {
    GameObject* canvas = MakeCanvas();
    GameObject* popup = world.CreateObject("Popup", canvas);
    popup->AddComponent<RectTransform>()->Place(Anchor::Center, {0, 0}, {400, 200});
    GameObject* child = world.CreateObject("Close", popup);
    child->AddComponent<RectTransform>()->Place(Anchor::TopRight, {0, 0}, {40, 40});
    // At scale 1 on the 1280x720 screen the popup shrinks from 400x200 to 200x100 about (640,
    // 360), covering x 540 to 740 and y 310 to 410. The child inherits the scale and has to follow
    // that corner.
    popup->transform.SetLocalScale({0.5f, 0.5f, 1});
    Step();
    auto r = popup->GetComponent<RectTransform>()->WindowRect();
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.x, 640 - 100, 1e-3);  // scaled about the pivot, the centre
    auto c = child->GetComponent<RectTransform>()->WindowRect();
    EXPECT_NEAR(c.width, 20, 1e-3);
    EXPECT_NEAR(c.x + c.width, 640 + 100, 1e-3);  // still at the popup's top-right corner
    EXPECT_NEAR(c.y, 360 - 50, 1e-3);

    // A slide tween moves the Transform: x is canvas units to the right, y up.
    popup->transform.SetLocalScale({1, 1, 1});
    // The Transform position adds to the anchored place. With the full size restored, the left
    // edge goes from 440 to -560, and 50 units up lowers the window y from 260 to 210.
    popup->transform.SetPosition({-1000, 50, 0});
    Step();
    r = popup->GetComponent<RectTransform>()->WindowRect();
    EXPECT_NEAR(r.x, 640 - 200 - 1000, 1e-3);
    EXPECT_NEAR(r.y, 360 - 100 - 50, 1e-3);
}

TEST_F(UiLayout, SetSizeKeepsAnchorsAndReportsTheSize) {
    GameObject* canvas = MakeCanvas();
    auto* logo = world.CreateObject("CompanyLogo", canvas)->AddComponent<RectTransform>();
    logo->Place(Anchor::Center, {0, 0}, {100, 100});
    Step();
    // Only the size changes here; the next Step lays the element out again before its window rect
    // is read.
    logo->SetSize({700, 300});
    Step();
    EXPECT_EQ(logo->Size(), Vec2(700, 300));
    EXPECT_NEAR(logo->WindowRect().width, 700, 1e-3);
    EXPECT_NEAR(logo->WindowRect().height, 300, 1e-3);
}

TEST_F(UiLayout, PaintersOrderIsCanvasSortThenHierarchy) {
    // The higher canvas is created first on purpose of the check: creation order would put its
    // quads first, sort order puts them last.
    GameObject* high = MakeCanvas(3, "High");
    GameObject* low = MakeCanvas(-1, "Low");
    // The red channel serves as a tag, so each quad in the draw list can be traced back to its
    // object.
    auto add = [&](GameObject* parent, const char* name, float r) {
        GameObject* o = world.CreateObject(name, parent);
        o->AddComponent<Image>()->SetColor({r, 0, 0, 1});
        return o;
    };
    GameObject* a = add(high, "A", 0.1f);
    add(a, "A1", 0.2f);
    add(high, "B", 0.3f);
    add(low, "L", 0.05f);
    Step();
    std::vector<float> order;
    // Quads are listed from back to front. A child follows its parent before the next sibling, so
    // A1 (0.2) comes before B (0.3); a level-by-level walk would swap them.
    for (const auto& q : ui->DrawList().quads) order.push_back(q.color.x);
    EXPECT_EQ(order, (std::vector<float>{0.05f, 0.1f, 0.2f, 0.3f}));
}

TEST_F(UiLayout, DisabledCanvasDrawsAndCatchesNothing) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "B", {400, 300}, {100, 100}, &clicks);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    // The click lands on the button's own position, so a count of zero can only come from the
    // disabled canvas.
    Click(Px({400, 300}));
    EXPECT_TRUE(ui->DrawList().quads.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiLayout, RectMaskClipsDrawingAndHits) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = world.CreateObject("View", canvas);
    view->AddComponent<RectTransform>()->Place(Anchor::BottomLeft, {100, 100}, {200, 200});
    // With the pivot in the lower left corner, the offset (100, 100) is that corner, and the view
    // spans 100 to 300 on both axes.
    view->GetComponent<RectTransform>()->pivot = Vec2(0);
    view->AddComponent<RectMask>();
    int clicks = 0;
    MakeButton(view, "Item", {200, 0}, {100, 100}, &clicks);  // centred on the view's right edge
    Step();
    // The view has no Image, so the single quad is the item's. The assertion also stops the test
    // before quads[0] is read from an empty list.
    ASSERT_EQ(ui->DrawList().quads.size(), 1u);
    const auto clip = ui->DrawList().quads[0].clip;
    EXPECT_NEAR(clip.x, 100, 1e-3);
    EXPECT_NEAR(clip.width, 200, 1e-3);
    // Across, the item spans 250 to 350 and the view ends at 300: 330 is on the item but clipped
    // away, while 280 below lies on both.
    Click(Px({330, 150}));  // on the item but outside the view
    EXPECT_EQ(clicks, 0);
    Click(Px({280, 150}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui::testing
