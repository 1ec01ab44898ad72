// The ad test scene's dummy pages: one page at a time, the ads canvas switched off, the level number
// counted by the level-complete button only.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "game/ads/AdsetupDummyUI.h"
#include "game/ads/AdsetupMenu.h"
#include "support/WorldFixture.h"

namespace {

// Tests the dummy pages and the ad test buttons on hand-made objects, without loading a scene.
// SetUp wires six page objects and a canvas to the component, and the first stepped frame then
// opens the menu. The tests call the button methods directly and compare the visible pages, the
// level number and the log. No ad controller exists until the last test adds one, so the calls
// that need it take their logging path.
class AdsetupDummyUITest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        // No frame runs in here, so the canvas and the pages are all assigned before the
        // component's first frame uses them.
        world.Build([&] {
            dummy = world.CreateObject("Dummy UI")->AddComponent<game::AdsetupDummyUI>();
            dummy->AdsCanvas = world.CreateObject("Ads Canvas")->AddComponent<engine::ui::Canvas>();
            dummy->menu = world.CreateObject("menu");
            dummy->upgrade = world.CreateObject("upgrade");
            dummy->levelselection = world.CreateObject("levelselection");
            dummy->ingame = world.CreateObject("ingame");
            dummy->levelcomplete = world.CreateObject("levelcomplete");
            dummy->levelfail = world.CreateObject("levelfail");
        });
    }
    // The names of the pages shown now.
    std::string Shown() const {
        // Joins the names of the active pages in a fixed order, so two open pages would read
        // "menu,upgrade" and none would read as empty text. Comparing with a single name therefore
        // also proves that the other five are hidden.
        std::string out;
        for (const auto* page : {&dummy->menu, &dummy->upgrade, &dummy->levelselection, &dummy->ingame,
                                 &dummy->levelcomplete, &dummy->levelfail})
            if ((*page)->ActiveSelf()) out += (out.empty() ? "" : ",") + (*page)->Name();
        return out;
    }
    game::AdsetupDummyUI* dummy = nullptr;
};

TEST_F(AdsetupDummyUITest, TheFirstFrameOpensTheMenuAndEachButtonItsOnePage) {
    StepFrames(1);
    EXPECT_EQ(Shown(), "menu");
    EXPECT_FALSE(dummy->AdsCanvas->Enabled());
    // The lambdas capture nothing, so they convert to plain function pointers. The rows share one
    // component and build on each other: completing a level takes the number to 1 and 2, failing
    // leaves it at 2, the next completion makes it 3, and returning to the menu does not reset it.
    const struct {
        void (*press)(game::AdsetupDummyUI&);
        const char* shown;
        int level;
    } presses[] = {
        {[](game::AdsetupDummyUI& d) { d.OpenUpgradePage(); }, "upgrade", 0},
        {[](game::AdsetupDummyUI& d) { d.OpenLevelSelectionPage(); }, "levelselection", 0},
        {[](game::AdsetupDummyUI& d) { d.OpenInGame(); }, "ingame", 0},
        {[](game::AdsetupDummyUI& d) { d.ShowLevelCompletePage(); }, "levelcomplete", 1},
        {[](game::AdsetupDummyUI& d) { d.ShowLevelCompletePage(); }, "levelcomplete", 2},
        {[](game::AdsetupDummyUI& d) { d.ShowLevelFailPage(); }, "levelfail", 2},
        {[](game::AdsetupDummyUI& d) { d.ShowLevelCompletePage(); }, "levelcomplete", 3},
        {[](game::AdsetupDummyUI& d) { d.OpenMenuPage(); }, "menu", 3},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.shown);
        // No frame follows the press, so the page switch and the new level number must both be in
        // place when the call returns.
        p.press(*dummy);
        EXPECT_EQ(Shown(), p.shown);
        EXPECT_EQ(dummy->LevelNumber(), p.level);
    }
}

TEST_F(AdsetupDummyUITest, WithoutAnAdControllerThePagesStillWorkAndTheLogSaysSo) {
    // The instance is static and could outlast another test's world, so its absence is confirmed
    // before the test relies on it.
    ASSERT_FALSE(game::AdScript::_instance);
    // Capturing starts before the first frame because opening the menu already looks for a
    // controller; the line may come from there or from RateClicked.
    testing_support::LogCapture log;
    StepFrames(1);
    dummy->RateClicked();
    EXPECT_EQ(Shown(), "menu");
    EXPECT_TRUE(log.Contains("without an ad controller"));
}

TEST_F(AdsetupDummyUITest, TheTestButtonsWithoutAControllerOrItsStatusLineOnlyLog) {
    auto* menu = world.CreateObject("Ad Test Menu")->AddComponent<game::AdsetupMenu>();
    testing_support::LogCapture log;
    menu->ShowAdmobInterstial();
    menu->ShowVideoNetRewardedAd();
    // The message contains the name of the method that was called, so each button can be told
    // apart in the log.
    EXPECT_TRUE(log.Contains("ad test button ShowAdmobInterstial pressed without an ad controller"));
    EXPECT_TRUE(log.Contains("ad test button ShowVideoNetRewardedAd pressed without an ad controller"));

    // Adding the component sets the static instance at once, with no frame in between. This
    // controller was given no status text, so the button gets past the first check and its status
    // message goes to the log instead.
    auto* ads = world.CreateObject("Ad Controller")->AddComponent<game::AdScript>();
    ASSERT_EQ(game::AdScript::_instance.Get(), ads);
    menu->RequestAdmobInterstial();
    EXPECT_TRUE(log.Contains("ad test status (no status line): admob requested : "));
}

}  // namespace
