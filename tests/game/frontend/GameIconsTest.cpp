// The game's icons, and a sheet of every icon and button colour composed as the menus use them.
#include <cstdlib>
#include <string>

#include "engine/ui/ShapeArt.h"
#include "game/frontend/GameIcons.h"
#include "game/frontend/Theme.h"
#include "game/frontend/Widgets.h"
#include "support/ui/Compositor.h"
#include "support/ui/UiFixture.h"

namespace game {

// Checks the game's icons in two ways: one by one as pixels, and together on a sheet drawn through
// the real UI. PrintTo names an icon in failure messages; it sits in the namespace of Icon so that
// googletest finds it by argument lookup, and a value outside the switch prints as its number.
// EveryIcon runs the same alpha counts on each listed icon. IconSheet builds a canvas with the
// menu's widgets, steps the world, composites the draw list into a picture and reads pixels from
// it, saving a PNG only when an environment variable names a folder.
void PrintTo(Icon icon, std::ostream* os) {
    switch (icon) {
        case Icon::Coin: *os << "Coin"; return;
        case Icon::StarFilled: *os << "StarFilled"; return;
        case Icon::StarEmpty: *os << "StarEmpty"; return;
        case Icon::Trophy: *os << "Trophy"; return;
        case Icon::Lock: *os << "Lock"; return;
        case Icon::Gear: *os << "Gear"; return;
        case Icon::SpeakerOn: *os << "SpeakerOn"; return;
        case Icon::SpeakerOff: *os << "SpeakerOff"; return;
        case Icon::MusicNote: *os << "MusicNote"; return;
        case Icon::MusicOff: *os << "MusicOff"; return;
        case Icon::Play: *os << "Play"; return;
        case Icon::Pause: *os << "Pause"; return;
        case Icon::Home: *os << "Home"; return;
        case Icon::Retry: *os << "Retry"; return;
        case Icon::ArrowLeft: *os << "ArrowLeft"; return;
        case Icon::ArrowRight: *os << "ArrowRight"; return;
        case Icon::Close: *os << "Close"; return;
        case Icon::Check: *os << "Check"; return;
        case Icon::Cart: *os << "Cart"; return;
        case Icon::Car: *os << "Car"; return;
    }
    *os << "Icon " << static_cast<int>(icon);
}
}  // namespace game

namespace {

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;
using game::ButtonColor;
using game::GameIcons;
using game::Icon;
using game::Theme;
using game::Widgets;

// Rows are stored one after another, four bytes to a pixel, so x 63, y 0 in a 64-wide texture
// starts at byte 252. The bytes are scaled from 0..255 to 0..1. Nothing checks the range: x and y
// must lie inside the texture.
Vec4 PixelOf(const render::Texture& t, int x, int y) {
    const uint8_t* p = &t.Pixels()[(size_t(y) * t.Width() + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

class EveryIcon : public ::testing::TestWithParam<Icon> {};

TEST_P(EveryIcon, HasAShapeInsideClearCorners) {
    // The sprite pointer is held for the whole test because the texture below is only a reference
    // reached through it.
    SpritePtr sp = GameIcons::Make(GetParam(), 32);
    const render::Texture& t = *sp->Texture();
    // Size 32 gives a texture 64 pixels wide. The pixel count and the corner at x 63 below depend
    // on that, so a different width ends the test here.
    ASSERT_EQ(t.Width(), 64);
    // The empty star is a translucent slot, so "drawn" counts clearly visible pixels.
    int visible = 0, partial = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            const float a = PixelOf(t, x, y).w;
            // Each comparison adds 0 or 1. A pixel above 0.4 is visible, one between 0.05 and 0.4
            // is partial, and the rest count in neither.
            visible += a > 0.4f;
            partial += a > 0.05f && a < 0.4f;
        }
    // 64 * 64 / 10 is 409 in integer arithmetic, so at least 410 visible pixels are needed, about
    // a tenth of the texture.
    EXPECT_GT(visible, 64 * 64 / 10) << "too little of the icon is drawn";
    EXPECT_GT(partial, 20) << "edges should be antialiased";
    EXPECT_LT(PixelOf(t, 0, 0).w, 0.05f);
    EXPECT_LT(PixelOf(t, 63, 0).w, 0.05f);
}

// The list is written by hand: an icon added to the enum is tested only once it is added here, and
// it needs its own case in PrintTo to be printed by name.
INSTANTIATE_TEST_SUITE_P(Icons, EveryIcon,
                         ::testing::Values(Icon::Coin, Icon::StarFilled, Icon::StarEmpty, Icon::Trophy, Icon::Lock,
                                           Icon::Gear, Icon::SpeakerOn, Icon::SpeakerOff, Icon::MusicNote,
                                           Icon::MusicOff, Icon::Play, Icon::Pause, Icon::Home, Icon::Retry,
                                           Icon::ArrowLeft, Icon::ArrowRight, Icon::Close, Icon::Check, Icon::Cart,
                                           Icon::Car));

// A sheet of every icon on light and dark tiles and every button colour, for looking at.
class IconSheet : public UiFixture {};

TEST_F(IconSheet, ComposesEveryIconAndButtonColour) {
    GameObject* canvas = Widgets::MakeCanvas(world, "Sheet");
    Widgets::MakeImage(canvas, "Bg", Anchor::Stretch, {0, 0}, {0, 0}, nullptr, ShapeArt::Hex(0x2B6FD8));
    const Icon icons[] = {Icon::Coin,       Icon::StarFilled, Icon::StarEmpty,  Icon::Trophy,    Icon::Lock,
                          Icon::Gear,       Icon::SpeakerOn,  Icon::SpeakerOff, Icon::MusicNote, Icon::MusicOff,
                          Icon::Play,       Icon::Pause,      Icon::Home,       Icon::Retry,     Icon::ArrowLeft,
                          Icon::ArrowRight, Icon::Close,      Icon::Check,      Icon::Cart,      Icon::Car};
    int i = 0;
    for (Icon icon : icons) {
        // Ten icons to a row, with y negative going down from the top left. Icon 13 is column 3 of
        // row 1, so x is 70 + 354 = 424 and y is -70 - 130 = -200.
        const float x = 70 + float(i % 10) * 118, y = -70 - float(i / 10) * 130;
        // The tile starts 50 left of and above (x, y) and is 100 wide; the icon starts 40 away and
        // is 80 wide. Both are therefore centred on the same point.
        Widgets::MakePanel(canvas, "Tile", Anchor::TopLeft, {x - 50, y + 50}, {100, 100}, Theme::DarkPanel(), false);
        Widgets::MakeIcon(canvas, "Icon", Anchor::TopLeft, {x - 40, y + 40}, {80, 80}, icon);
        ++i;
    }
    const ButtonColor colors[] = {ButtonColor::Green,  ButtonColor::Blue,   ButtonColor::Orange, ButtonColor::Red,
                                  ButtonColor::Purple, ButtonColor::Yellow, ButtonColor::Grey,   ButtonColor::White};
    i = 0;
    for (ButtonColor c : colors) {
        // Four buttons to a row, by integer division: button 5 is column 1 of row 1, at x 340 and
        // y -440.
        Widgets::MakeButton(canvas, "B", Anchor::TopLeft, {30 + float(i % 4) * 310, -330 - float(i / 4) * 110},
                            {280, 90}, "BUTTON", c);
        ++i;
    }
    // The image of this button is kept so that its place in the window can be read back once the
    // canvas has been stepped.
    Image* locked = Widgets::MakeButton(canvas, "Locked", Anchor::TopLeft, {30, -560}, {280, 90}, "LOCKED",
                                        ButtonColor::Grey, Icon::Lock)
                        ->gameObject()
                        .GetComponent<Image>();
    Widgets::MakeButton(canvas, "Buy", Anchor::TopLeft, {340, -560}, {280, 90}, "BUY 500", ButtonColor::Green,
                        Icon::Cart);
    Widgets::MakeBar(canvas, "Speed", Anchor::TopLeft, {660, -590}, {560, 30}, 0.35f, ButtonColor::Orange);
    Step(2);
    const Picture pic = Composite(ui->DrawList(), 1280, 720);
    // Without the variable no file is written, and the pixel checks below still run.
    if (const char* dir = std::getenv("SKYWAY_UI_SHOWCASE")) {
        EXPECT_TRUE(SavePng(pic, std::string(dir) + "/ui_icons.png"));
    }
    // A grey button face is grey, the gold coin is gold.
    const auto lr = locked->gameObject().GetComponent<RectTransform>()->WindowRect();
    // The sample is taken 8 pixels in from the left edge at half height, on the button's face near
    // its border.
    const Vec4 grey = pic.At(int(lr.x + 8), int(lr.y + lr.height * 0.5f));
    EXPECT_NEAR(grey.x, grey.z, 0.15f);
    // The coin is the first icon, centred at (70, -70) from the top left, which is pixel (70, 70)
    // of the picture.
    const Vec4 coin = pic.At(70, 70);
    EXPECT_GT(coin.x, 0.8f);
    EXPECT_GT(coin.x, coin.z + 0.3f);
}

}  // namespace
