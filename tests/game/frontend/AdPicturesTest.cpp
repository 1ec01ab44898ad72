// What the player sees of an advert and of the exit page, composited on the CPU: the advert covers the
// whole screen over a page, shows its countdown, then its close button; a rewarded video its progress.
// Set SKYWAY_UI_SHOWCASE=<dir> to keep the pictures and look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/services/AdNetworks.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/IronSource.h"
#include "engine/services/AdMob.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/ShapeArt.h"
#include "game/frontend/ExitPage.h"
#include "game/frontend/GameIcons.h"
#include "game/frontend/Widgets.h"
#include "support/ui/Compositor.h"
#include "support/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

using engine::services::AdNetworks;

class AdPictures : public UiFixture {
protected:
    AdNetworks* ads = nullptr;
    void SetUp() override {
        engine::services::AdSettings s;
        s.admob.latency = s.ironSource.latency = 0.5;
        ads = &world.AddSystem<AdNetworks>(world, s);
        // The level-complete page under the advert.
        GameObject* page = game::Widgets::MakeCanvas(world, "Page");
        game::Widgets::MakeImage(page, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, nullptr, ShapeArt::Hex(0x58C3FF));
        game::Widgets::MakeButton(page, "Next", Anchor::Center, {0, 0}, {300, 100}, "NEXT");
    }
    Picture Snap(const char* name) {
        ui->Rebuild();
        Picture p = Composite(ui->DrawList(), 1280, 720);
        if (const char* dir = std::getenv("SKYWAY_UI_SHOWCASE")) SavePng(p, std::string(dir) + "/" + name + ".png");
        return p;
    }
    static bool Near(Vec4 a, Vec4 b) {
        return std::abs(a.x - b.x) < 0.03f && std::abs(a.y - b.y) < 0.03f && std::abs(a.z - b.z) < 0.03f;
    }
};

TEST_F(AdPictures, AnInterstitialCoversThePageAndOffersCloseAfterItsCountdown) {
    auto ad = ads->admob().CreateInterstitial("unit");
    ad->LoadAd({});
    for (int i = 0; i < 40; ++i) Step();
    ad->Show();
    Step();
    const Vec4 backdrop = ShapeArt::Hex(0x0B0D12);
    Picture during = Snap("ad-interstitial-countdown");
    EXPECT_TRUE(Near(during.At(4, 710), backdrop)) << "the page is hidden behind the advert";
    EXPECT_FALSE(Near(during.At(640, 360), backdrop)) << "the invented game's picture fills the middle";
    // Top right: the countdown badge (dark), later the close button (white).
    const Vec4 corner = during.At(1280 - 24 - 32, 16 + 32);
    EXPECT_LT(corner.x, 0.5f);
    for (int i = 0; i < 60 * 5; ++i) Step();
    Picture after = Snap("ad-interstitial-close");
    EXPECT_GT(after.At(1280 - 24 - 32 - 20, 16 + 32).x, 0.8f);
}

TEST_F(AdPictures, ARewardedVideoShowsItsProgressAndSkip) {
    ads->ironSource().Init("1a2b3c4d", engine::services::IronSourceAdUnit::RewardedVideo);
    for (int i = 0; i < 40; ++i) Step();
    ads->ironSource().ShowRewardedVideo();
    for (int i = 0; i < 60 * 7; ++i) Step();
    Picture p = Snap("ad-rewarded");
    ASSERT_NE(ads->Showing(), nullptr);
    EXPECT_TRUE(ads->Showing()->CanSkip());
    // The progress bar along the bottom: filled (yellow) on its left, empty (dark) on its right.
    const Vec4 filled = p.At(640 - 520 + 40, 720 - 20 - 9), empty = p.At(640 + 520 - 40, 720 - 20 - 9);
    EXPECT_GT(filled.x, 0.8f);
    EXPECT_GT(filled.y, 0.6f);
    EXPECT_LT(empty.x, 0.4f);
}

TEST_F(AdPictures, TheExitPageShowsItsAdvertAndButtons) {
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    game::ExitPage::Built exit = game::ExitPage::Build(world);
    exit.exitAdImage->SetSprite(
        ShapeArt::Backdrop(ShapeArt::Hex(0xFF7A1A), ShapeArt::Hex(0xB3261E), Vec4(1, 1, 1, 0.3f)));
    exit.page->gameObject().SetActive(true);
    Step();
    Picture p = Snap("exit-page");
    EXPECT_GT(p.At(640, 360 - 50).x, 0.6f) << "the exit advert in the middle";
    EXPECT_LT(p.At(10, 10).z, 0.5f) << "the page under it is dimmed";
    engine::store::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine::ui::testing
