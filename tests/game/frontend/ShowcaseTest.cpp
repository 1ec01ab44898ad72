// A menu and a result popup built from the widgets, composited on the CPU into a picture. The test
// checks a few pixels; set SKYWAY_UI_SHOWCASE=<dir> to keep the pictures and look at them.
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "support/ui/Compositor.h"
#include "support/ui/UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/ShapeArt.h"
#include "game/frontend/Widgets.h"

namespace engine::ui::testing {
namespace {

using game::ButtonColor;
using game::Icon;
using game::Theme;
using game::Widgets;

// Builds whole pages from the Widgets helpers, steps the UI, then checks composited pixels, the
// draw list or a hit test. BuildMenu serves two of the tests and hands back a Screen with pointers
// to widgets whose rectangles may be needed; the car page is built inside its own test. Stepping
// comes between building and measuring, because rectangles and quads are read from the laid-out
// UI. The menu picture is saved on each run, the other two only when the environment variable is
// set.
struct Screen {
    Button* play;
    Text* title;
    Image* fill;
};

Screen BuildMenu(World& world) {
    Screen out{};
    GameObject* canvas = Widgets::MakeCanvas(world, "MenuCanvas");
    // Stretched over the whole canvas and made first, so the widgets that follow are drawn over
    // it. With raycasts off it is no target for a hit anywhere on the screen.
    Widgets::MakeImage(canvas, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0},
                       ShapeArt::Backdrop(ShapeArt::Hex(0x58C3FF), ShapeArt::Hex(0x1B62D6), {1, 1, 1, 0.35f}))
        ->raycastTarget = false;

    // Top bar: coins on the left, sound and settings on the right.
    Image* coins = Widgets::MakeImage(canvas, "Coins", Anchor::TopLeft, {24, -20}, {230, 64}, Theme::DarkPanel());
    // The pivot on the left middle makes the 8 an offset to the icon's left edge. The coin then
    // covers 8 to 66, and the label's inset of 76 starts the amount 10 past it.
    Widgets::MakeIcon(&coins->gameObject(), "Coin", Anchor::Left, {8, 0}, {58, 58}, Icon::Coin)
        ->gameObject()
        .GetComponent<RectTransform>()
        ->pivot = {0, 0.5f};
    TextStyle coinText = Theme::ButtonText(ButtonColor::Yellow, 30);
    coinText.align = TextAlign::MiddleLeft;
    Widgets::MakeLabel(&coins->gameObject(), "CoinsText", Anchor::Stretch, {0, 0}, {0, 0}, "12500", coinText)
        ->gameObject()
        .GetComponent<RectTransform>()
        ->Fill({76, 0, 10, 0});
    // The three corner buttons are 76 wide and step left by 88 (-24, -112, -200), which leaves 12
    // between neighbours.
    Widgets::MakeButton(canvas, "Settings", Anchor::TopRight, {-24, -18}, {76, 80}, "", ButtonColor::Blue, Icon::Gear,
                        true);
    Widgets::MakeButton(canvas, "Sound", Anchor::TopRight, {-112, -18}, {76, 80}, "", ButtonColor::Blue,
                        Icon::SpeakerOn, true);
    Widgets::MakeButton(canvas, "Music", Anchor::TopRight, {-200, -18}, {76, 80}, "", ButtonColor::Blue,
                        Icon::MusicNote, true);

    out.title =
        Widgets::MakeLabel(canvas, "Title", Anchor::Top, {-240, -110}, {700, 90}, "SKYWAY STUNTS", Theme::Title(62));
    Widgets::MakeLabel(canvas, "Subtitle", Anchor::Top, {-240, -182}, {700, 40}, "Stunt driving in the clouds",
                       Theme::Body(26, {1, 1, 1, 0.9f}));

    out.play = Widgets::MakeButton(canvas, "Play", Anchor::Center, {-240, -10}, {340, 110}, "PLAY", ButtonColor::Green,
                                   Icon::Play);
    // Cars and Levels sit 110 to either side of -240, the centre line of the play button. At 200
    // wide and 220 apart they leave a gap of 20.
    Widgets::MakeButton(canvas, "Cars", Anchor::Center, {-350, -140}, {200, 86}, "CARS", ButtonColor::Orange);
    Widgets::MakeButton(canvas, "Levels", Anchor::Center, {-130, -140}, {200, 86}, "LEVELS", ButtonColor::Purple);
    Widgets::MakeButton(canvas, "Rate", Anchor::BottomLeft, {70, 60}, {84, 88}, "", ButtonColor::Yellow,
                        Icon::StarFilled, true);
    Widgets::MakeButton(canvas, "Shop", Anchor::BottomLeft, {170, 60}, {84, 88}, "", ButtonColor::Red, Icon::Cart,
                        true);

    // A level-complete popup on the right.
    Image* popup = Widgets::MakePanel(canvas, "LevelComplete", Anchor::Right, {-60, -20}, {460, 520});
    // With the pivot on the right middle, the popup's right edge lies 60 inside the canvas and its
    // 460 width reaches left to 520 from that edge.
    popup->gameObject().GetComponent<RectTransform>()->pivot = {1, 0.5f};
    // The widgets below are children of the popup, so their anchors refer to its rectangle and
    // they move with it.
    GameObject* p = &popup->gameObject();
    // A positive y at a top anchor goes upwards, so the header sticks out above the popup's edge.
    Image* header = Widgets::MakeImage(p, "Header", Anchor::Top, {0, 30}, {360, 76}, Theme::HeaderFace());
    Widgets::MakeLabel(&header->gameObject(), "Caption", Anchor::Stretch, {0, 0}, {0, 0}, "LEVEL COMPLETE",
                       Theme::ButtonText(ButtonColor::Blue, 30))
        ->gameObject()
        .GetComponent<RectTransform>()
        ->Fill({0, 0, 0, 6});
    Widgets::MakeIcon(p, "Star1", Anchor::Top, {-110, -80}, {96, 96}, Icon::StarFilled);
    Widgets::MakeIcon(p, "Star2", Anchor::Top, {0, -62}, {116, 116}, Icon::StarFilled);
    Widgets::MakeIcon(p, "Star3", Anchor::Top, {110, -80}, {96, 96}, Icon::StarEmpty);
    Widgets::MakeIcon(p, "Trophy", Anchor::Center, {-120, -2}, {80, 80}, Icon::Trophy);
    TextStyle reward = Theme::Title(40);
    reward.align = TextAlign::MiddleLeft;
    reward.outlineColor = ShapeArt::Hex(0x9A5400);
    reward.color = ShapeArt::Hex(0xFFD23F);
    Widgets::MakeIcon(p, "RewardCoin", Anchor::Center, {-40, -2}, {56, 56}, Icon::Coin);
    Widgets::MakeLabel(p, "Reward", Anchor::Center, {70, -2}, {160, 60}, "+250", reward);
    Widgets::MakeLabel(p, "Progress", Anchor::Center, {0, -60}, {380, 34}, "Track mastered: 72%", Theme::Body(22));
    // MakeBar returns the inner fill, whose parent is the track. The 0.72 repeats the 72% in the
    // caption above; the two are separate values and have to be changed together.
    out.fill = Widgets::MakeBar(p, "Bar", Anchor::Center, {0, -92}, {360, 28}, 0.72f, ButtonColor::Green);
    Widgets::MakeButton(p, "Home", Anchor::Bottom, {-150, 40}, {84, 88}, "", ButtonColor::Blue, Icon::Home, true);
    Widgets::MakeButton(p, "Retry", Anchor::Bottom, {-50, 40}, {84, 88}, "", ButtonColor::Orange, Icon::Retry, true);
    Widgets::MakeButton(p, "Next", Anchor::Bottom, {120, 40}, {190, 88}, "NEXT", ButtonColor::Green, Icon::ArrowRight);
    Widgets::MakeButton(p, "Close", Anchor::TopRight, {18, 18}, {64, 68}, "", ButtonColor::Red, Icon::Close, true);
    return out;
}

class Showcase : public UiFixture {
protected:
    // Without the environment variable the picture goes to the test framework's temporary
    // directory, whose path already ends in a separator. A failed save fails the test but lets it
    // carry on.
    void Save(const Picture& pic, const std::string& name) {
        const char* dir = std::getenv("SKYWAY_UI_SHOWCASE");
        const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name;
        EXPECT_TRUE(SavePng(pic, path)) << path;
    }
};

TEST_F(Showcase, MenuComposesIntoAReadablePicture) {
    Screen s = BuildMenu(world);
    ui->ShowToast("Ads are not ready. Please Tap again.");
    Step(20);
    // The size has to match the UI's screen size, since window rectangles are used below as pixel
    // positions without scaling.
    const Picture pic = Composite(ui->DrawList(), 1280, 720);
    Save(pic, "ui_showcase_16x9.png");

    // The play button's face is green where it is drawn, away from its caption.
    const auto r = s.play->gameObject().GetComponent<RectTransform>()->WindowRect();
    // Samples 20 pixels inside the left edge at mid height. Bare backdrop could not pass: its
    // first colour, 0x58C3FF, has green at about 0.76 and blue at 1, so green would not lead blue.
    const Vec4 face = pic.At(int(r.x + 20), int(r.y + r.height * 0.5f));
    EXPECT_GT(face.y, face.x + 0.2f);
    EXPECT_GT(face.y, face.z + 0.2f);
    // The title has white glyph pixels.
    const auto tr = s.title->gameObject().GetComponent<RectTransform>()->WindowRect();
    int white = 0;
    for (int y = int(tr.y); y < int(tr.y + tr.height); ++y)
        for (int x = int(tr.x); x < int(tr.x + tr.width); ++x) {
            const Vec4 c = pic.At(x, y);
            // The comparison adds 1 or 0. Requiring all three channels above 0.95 leaves out the
            // blended edges of the glyphs.
            white += c.x > 0.95f && c.y > 0.95f && c.z > 0.95f;
        }
    // Placed after the save and the button checks, so those still run on a machine without the
    // font. The skip leaves the test before the glyph count is judged.
    if (!FontCache::Instance().Available(true))
        GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core): the title's glyphs go unchecked";
    EXPECT_GT(white, 500);
}

TEST_F(Showcase, WidePhoneKeepsTheCornersAnchored) {
    ui->SetScreenSize(2520, 1080);
    BuildMenu(world);
    Step(2);
    // The checks below use layout and hit testing, not pixels, so this large picture is composited
    // only on request.
    if (std::getenv("SKYWAY_UI_SHOWCASE")) Save(Composite(ui->DrawList(), 2520, 1080), "ui_showcase_21x9.png");
    GameObject* settings = world.Find("Settings");
    ASSERT_NE(settings, nullptr);
    const auto r = settings->GetComponent<RectTransform>()->WindowRect();
    // The button's margin of 24 is scaled by 1.5, which is 1080 / 720, so its right edge is
    // expected at 2520 - 36 = 2484. Scaling by width instead, 2520 / 1280, would give a margin of
    // about 47.
    EXPECT_NEAR(r.x + r.width, 2520 - 24 * 1.5f, 0.01);
    // The hit must be the button's own object, so neither the icon on it nor the backdrop behind
    // it may take the ray.
    EXPECT_EQ(ui->Raycast({r.x + r.width * 0.5f, r.y + r.height * 0.5f}), settings);
}

TEST_F(Showcase, CarPageBarsFillTheirTracks) {
    GameObject* canvas = Widgets::MakeCanvas(world, "CarCanvas");
    Widgets::MakeImage(canvas, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0},
                       ShapeArt::Backdrop(ShapeArt::Hex(0xFFB347), ShapeArt::Hex(0xE2452B), {1, 1, 0.8f, 0.4f}))
        ->raycastTarget = false;
    Image* header = Widgets::MakeImage(canvas, "Header", Anchor::StretchTop, {0, 0}, {0, 96}, Theme::DarkPanel());
    Widgets::MakeLabel(&header->gameObject(), "Title", Anchor::Stretch, {0, 0}, {0, 0}, "SELECT CAR", Theme::Title(44));
    Widgets::MakeButton(canvas, "Back", Anchor::TopLeft, {16, -8}, {76, 80}, "", ButtonColor::Red, Icon::ArrowLeft,
                        true);
    Widgets::MakeButton(canvas, "Previous", Anchor::Left, {40, 0}, {96, 100}, "", ButtonColor::Yellow, Icon::ArrowLeft,
                        true);
    Widgets::MakeButton(canvas, "Next", Anchor::Right, {-40, 0}, {96, 100}, "", ButtonColor::Yellow, Icon::ArrowRight,
                        true);
    Widgets::MakeIcon(canvas, "Car", Anchor::Center, {-160, 40}, {300, 300}, Icon::Car, ShapeArt::Hex(0x2F8BF0));
    // Same anchor and offset as the car, and made after it, so the lock lies over the car's
    // middle.
    Widgets::MakeIcon(canvas, "Lock", Anchor::Center, {-160, 40}, {110, 110}, Icon::Lock);
    Widgets::MakeLabel(canvas, "Count", Anchor::Center, {-160, -140}, {200, 50}, "3/10", Theme::Title(36));

    Image* stats = Widgets::MakePanel(canvas, "Stats", Anchor::Center, {240, 20}, {440, 300});
    const char* names[] = {"SPEED", "ACCELERATION", "HANDLING"};
    const float amounts[] = {0.8f, 0.55f, 0.35f};
    // The colours must differ between rows, because the check at the end finds a bar's quads by
    // its fill texture.
    const ButtonColor colors[] = {ButtonColor::Green, ButtonColor::Orange, ButtonColor::Blue};
    std::vector<Image*> fills;
    // Rows are 86 apart: captions at -30, -116 and -202, bars 36 lower at -66, -152 and -238,
    // within the panel's height of 300.
    for (int i = 0; i < 3; ++i) {
        TextStyle st = Theme::Body(22);
        st.bold = true;
        st.align = TextAlign::MiddleLeft;
        Widgets::MakeLabel(&stats->gameObject(), names[i], Anchor::Top, {0, -30 - i * 86.0f}, {380, 32}, names[i], st);
        fills.push_back(Widgets::MakeBar(&stats->gameObject(), "Bar", Anchor::Top, {0, -66 - i * 86.0f}, {380, 26},
                                         amounts[i], colors[i]));
    }
    Button* buy = Widgets::MakeButton(canvas, "Buy", Anchor::Bottom, {240, 50}, {300, 96}, "BUY 2500",
                                      ButtonColor::Green, Icon::Coin);
    Widgets::MakeButton(canvas, "Select", Anchor::Bottom, {-160, 50}, {260, 96}, "SELECT", ButtonColor::Blue,
                        Icon::Check);
    Image* ring = Widgets::MakeImage(
        canvas, "Timer", Anchor::TopRight, {-30, -130}, {90, 90},
        ShapeArt::Circle(90, ShapeArt::Hex(0xFFFFFF), ShapeArt::Hex(0xFFE7A8), 6, ShapeArt::Hex(0xE2452B)));
    // The fill method and amount take effect through the Filled type; 0.7 of a full turn is 252
    // degrees of the ring.
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->SetFillAmount(0.7f);
    buy->interactable = false;  // not enough coins: the disabled look
    Step(2);
    if (std::getenv("SKYWAY_UI_SHOWCASE")) Save(Composite(ui->DrawList(), 1280, 720), "ui_showcase_cars.png");
    for (int i = 0; i < 3; ++i) {
        const auto track = fills[i]->transform().Parent()->gameObject().GetComponent<RectTransform>()->WindowRect();
        // A fill may be drawn as several quads, so the rightmost edge among them is taken. If none
        // has the texture, this stays 0 and the check fails.
        float right = 0;
        for (const auto& q : ui->DrawList().quads)
            if (q.texture == Theme::BarFill(colors[i])->Texture().get())
                right = std::max(right, q.rect.x + q.rect.width);
        // The fill runs inside a border of 3 on both sides. For a track 380 wide that leaves 374,
        // so 0.8 should end about 299 from the inner left edge and 0.35 about 131.
        EXPECT_NEAR(right - (track.x + 3), (track.width - 6) * amounts[i], 0.5f) << names[i];
    }
}

}  // namespace
}  // namespace engine::ui::testing
