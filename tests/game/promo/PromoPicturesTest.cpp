// What the player sees of each promotion popup, composited on the CPU at 16:9 and 21:9: the loading
// page, the menu advert, the rate and share prompts, the free gifts, more games and the house advert.
// Set SKYWAY_UI_SHOWCASE=<dir> to keep the pictures and look at them.
#include <cstdlib>

#include "PromoFixture.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/promo/GiftHandler.h"
#include "game/promo/PromoArt.h"
#include "game/promo/RatePopUp.h"
#include "support/ui/Compositor.h"

namespace {

using engine::ui::testing::Picture;

// The name goes into the test's name and the picture's file name, so it has to suit both: gtest
// accepts letters, digits and underscores there.
struct Screen {
    int width, height;
    const char* name;
};

class PromoPicturesTest : public promo_test::PromoFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        ui = world.GetSystem<engine::ui::UiSystem>();
        ui->SetScreenSize(GetParam().width, GetParam().height);
        game::PrivacyPolicy::firstTime(1);  // a returning player: no consent popup over the loading page
        Launch(UnusedAddress());
        AwaitDocument();
        StepFrames(1);
    }
    Picture Snap(const std::string& name) {
        ui->Rebuild();
        Picture p = engine::ui::testing::Composite(ui->DrawList(), GetParam().width, GetParam().height);
        if (const char* showcase = std::getenv("SKYWAY_UI_SHOWCASE"))
            engine::ui::testing::SavePng(p, std::string(showcase) + "/promo-" + name + "-" + GetParam().name + ".png");
        return p;
    }
    // The share of pixels that differ clearly from `color`.
    static double Unlike(const Picture& p, engine::Vec4 color) {
        size_t n = 0;
        for (int y = 0; y < p.height; y += 4)
            for (int x = 0; x < p.width; x += 4) {
                const engine::Vec4 c = p.At(x, y);
                n += std::abs(c.x - color.x) + std::abs(c.y - color.y) + std::abs(c.z - color.z) > 0.15f;
            }
        return double(n) / double((p.width / 4) * (p.height / 4));
    }
    void Close(engine::GameObject* popup) {
        popup->SetActive(false);
        StepFrames(1);
    }
    engine::ui::UiSystem* ui = nullptr;
};

TEST_P(PromoPicturesTest, EachPopupIsDrawnOverTheScreen) {
    const Picture loading = Snap("loading");
    EXPECT_GT(loading.At(GetParam().width / 2, 40).z, 0.6f) << "the blue backdrop fills the screen";

    // No advert was downloaded, so the served picture is put in by hand.
    ads().MenuAdImage->SetSprite(
        engine::ui::Sprite::FromTexture(game::PromoArt::ServedPicture("menu_ad"), engine::Vec2(0)));
    ads().ShowMenuAd();
    StepSeconds(0.1);
    const Picture menuAd = Snap("menu-advert");
    EXPECT_GT(Unlike(menuAd, engine::Vec4(0, 0, 0, 1)), 0.5) << "the advert's picture covers most of the screen";
    Close(objects.menuAd);

    ads().ShowRatePopup();
    StepSeconds(1.2);
    objects.ratePopup->GetComponent<game::RatePopUp>()->StarClicked(4);
    Snap("rate");
    Close(objects.ratePopup);

    ads().ShowSharePopup();
    StepSeconds(1.2);
    Snap("share");
    Close(objects.sharePopup);

    ads().ShowFreeGiftPopUp();
    StepSeconds(0.2);
    Snap("gifts-closed");
    // The panel has to slide up first; taking the Like gift then shows a taken gift beside untaken
    // ones.
    objects.freeGiftPopUp->GetComponent<game::GiftHandler>()->Gifts("FreeGiftBtn");
    StepSeconds(0.5);
    objects.freeGiftPopUp->GetComponent<game::GiftHandler>()->Gifts("Like");
    const Picture gifts = Snap("gifts");
    EXPECT_GT(Unlike(gifts, engine::Vec4(0, 0, 0, 1)), 0.3);
    Close(objects.freeGiftPopUp);

    // The popup opens only at exactly 1, and while online, which the fixture forces.
    reader().moreGamesIconsActive = 1;
    ads().ShowMoreGames();
    StepSeconds(0.6);
    Snap("more-games");
    Close(objects.moreGamesPopup);

    objects.internalAdPopup->SetActive(true);
    StepSeconds(2.6);
    const Picture house = Snap("house-advert");
    EXPECT_GT(Unlike(house, engine::Vec4(0, 0, 0, 1)), 0.3) << "the poster fills the middle";
}

INSTANTIATE_TEST_SUITE_P(Screens, PromoPicturesTest,
                         ::testing::Values(Screen{1280, 720, "16x9"}, Screen{1680, 720, "21x9"}),
                         [](const auto& paramInfo) { return std::string("s") + paramInfo.param.name; });

}  // namespace
