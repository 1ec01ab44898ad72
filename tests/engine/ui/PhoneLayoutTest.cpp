// What a phone asks of the layout: a display cut-out's safe insets, a portrait screen, and buttons
// that a finger hits a little off.
#include "support/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

class PhoneLayout : public UiFixture {
protected:
    RectTransform* Place(GameObject* canvas, const char* name, Anchor a, Vec2 pos, Vec2 size) {
        GameObject* o = world.CreateObject(name, canvas);
        o->AddComponent<RectTransform>()->Place(a, pos, size);
        o->AddComponent<Image>();
        return o->GetComponent<RectTransform>();
    }
};

TEST_F(PhoneLayout, CornersAndStretchedPanelsKeepInsideTheSafeInsets) {
    ui->SetScreenSize(2400, 1080);
    ui->SetSafeInsets({110, 20, 30, 40});
    GameObject* canvas = MakeCanvas();
    RectTransform* topLeft = Place(canvas, "Coins", Anchor::TopLeft, {0, 0}, {100, 80});
    RectTransform* bottomRight = Place(canvas, "Pause", Anchor::BottomRight, {0, 0}, {100, 80});
    RectTransform* backdrop = Place(canvas, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0});
    Step();
    const render::UiRect safe = ui->SafeArea();
    EXPECT_FLOAT_EQ(safe.x, 110);
    EXPECT_FLOAT_EQ(safe.y, 20);
    EXPECT_FLOAT_EQ(safe.width, 2400 - 140);
    EXPECT_FLOAT_EQ(safe.height, 1080 - 60);
    const float s = safe.height / 720;  // the canvas follows the safe area's height
    EXPECT_NEAR(topLeft->WindowRect().x, 110, 1e-3);
    EXPECT_NEAR(topLeft->WindowRect().y, 20, 1e-3);
    EXPECT_NEAR(topLeft->WindowRect().height, 80 * s, 1e-3);
    const auto br = bottomRight->WindowRect();
    EXPECT_NEAR(br.x + br.width, 2400 - 30, 1e-3);
    EXPECT_NEAR(br.y + br.height, 1080 - 40, 1e-3);
    const auto b = backdrop->WindowRect();
    EXPECT_NEAR(b.x, safe.x, 1e-3);
    EXPECT_NEAR(b.width, safe.width, 1e-3);
    // The cut-out is no place to press.
    EXPECT_EQ(ui->Raycast({50, 500}), nullptr);
    EXPECT_EQ(ui->Raycast({150, 500}), &backdrop->gameObject());

    // Insets that leave nothing are ignored rather than squeezing the UI to a point.
    ui->SetSafeInsets({1300, 0, 1300, 0});
    EXPECT_FLOAT_EQ(ui->SafeArea().width, 2400);
}

TEST_F(PhoneLayout, APortraitScreenShowsTheWholeLandscapeLayout) {
    struct Case {
        int width, height;
        float scale;
    };
    // Following the height alone would make a portrait layout 3.3 times the screen's width.
    for (const Case c : {Case{1080, 2400, 1080 / 1280.0f}, Case{720, 1600, 720 / 1280.0f}, Case{1024, 768, 0.8f},
                         Case{2400, 1080, 1.5f}, Case{1600, 720, 1.0f}}) {
        Canvas canvas;
        EXPECT_NEAR(canvas.ComputeScale({float(c.width), float(c.height)}), c.scale, 1e-4)
            << c.width << "x" << c.height;
    }
}

TEST_F(PhoneLayout, ASmallButtonIsHitOverAFingersSizeWithoutTakingItsNeighboursOwnRects) {
    GameObject* canvas = MakeCanvas();
    int smallClicks = 0, nextClicks = 0;
    MakeButton(canvas, "Small", {200, 200}, {40, 40}, &smallClicks);
    MakeButton(canvas, "Next", {200, 270}, {200, 80}, &nextClicks);  // its bottom edge 30 above the small one's top
    Step();
    const Vec2 centre = Px({200, 200});
    const Vec2 offRight = centre + Vec2(40, 0), offBelow = centre + Vec2(0, 40);
    EXPECT_EQ(ui->Raycast(offRight), nullptr) << "no grown targets until asked";

    ui->SetMinimumTouchSize(96);
    Click(offRight);
    Click(offBelow);
    EXPECT_EQ(smallClicks, 2);
    // Above, the grown area reaches into the next button's own rect: that stays the next button's.
    Click(centre + Vec2(0, -40));
    EXPECT_EQ(smallClicks, 2);
    EXPECT_EQ(nextClicks, 1);
    // Past the finger's size, nothing.
    Click(centre + Vec2(50, 0));
    EXPECT_EQ(smallClicks, 2);

    // A popup drawn over it: the grown target does not reach through.
    GameObject* popup = MakeCanvas(10, "Popup");
    GameObject* panel = world.CreateObject("Panel", popup);
    panel->AddComponent<RectTransform>()->Place(Anchor::Stretch, {0, 0}, {0, 0});
    panel->AddComponent<Image>();
    Step();
    EXPECT_EQ(ui->Raycast(offRight), panel);
}

}  // namespace
}  // namespace engine::ui::testing
