// A desktop player's keys on the level's popups, pressed through the input system on level 1 as the
// game builds it: Return presses a page's main button, Escape the way out of the page, and
// neither goes further, nor reaches a page under an advert or a popup.
#include "game/scenes/PageKeys.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/KeyNames.h"
#include "engine/core/World.h"
#include "engine/platform/BackKey.h"
#include "engine/store/PreferenceStore.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PopupLayers.h"
#include "game/frontend/Widgets.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerScript.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ContentDir.h"
#include "support/WorldFixture.h"

namespace {

using engine::Key;
using engine::platform::BackKey;
using engine::vehicle::ControlSettings;

class PageKeysTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        game::AddGameSystems(world, {.audioDevice = false, .screenWidth = 1280, .screenHeight = 720});
        game::RunReport::Clear();
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        world.SetTimeScale(1);
        saved_ = ControlSettings::Shared();
        ControlSettings::Shared().controlType = ControlSettings::kKeyboard;
        game::GameSetup setup;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        StepFrames(2);
        game::LevelSelection::levelNumber = 1;
        world.LoadScene(game::GameContent::Get(testing_support::ContentDir()).SceneOf(1));
        StepFrames(3);
        ASSERT_NE(gm(), nullptr);
        StepUntil([&] { return gm()->helpPopup->ActiveSelf(); }, 5);
        ASSERT_TRUE(gm()->helpPopup->ActiveSelf()) << "level 1 opens with its help popup";
        ASSERT_EQ(world.time.TimeScale(), 0);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        ControlSettings::Shared() = saved_;
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    static game::GameManager* gm() { return game::GameManager::_instance(); }
    // Down one frame, up the next, as a finger presses a key. `down` sees the frame the key went down.
    void Tap(Key key, const std::function<void()>& down = {}) {
        world.input.QueueKey(key, true);
        world.Step(testing_support::kFrame);
        if (down) down();
        world.input.QueueKey(key, false);
        world.Step(testing_support::kFrame);
    }
    void StepUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = world.time.UnscaledNow() + maxSeconds;
        while (!done() && world.time.UnscaledNow() < end) world.Step(testing_support::kFrame);
    }
    ControlSettings saved_;
};

TEST_F(PageKeysTest, ReturnOrEscapeClosesTheHelpPopupAndTheRunGoesOn) {
    for (Key key : {Key::Return, Key::Escape}) {
        SCOPED_TRACE(engine::KeyName(key));
        gm()->helpPopup->SetActive(true);
        world.SetTimeScale(0);
        bool backSeenUnder = false;
        Tap(key, [&] { backSeenUnder = BackKey::Pressed(world); });
        EXPECT_FALSE(gm()->helpPopup->ActiveSelf());
        EXPECT_EQ(world.time.TimeScale(), 1) << "the game stands still only while the popup shows";
        EXPECT_FALSE(backSeenUnder) << "the press that closed the popup goes no further";
    }
    Tap(Key::O);
    EXPECT_FALSE(gm()->pausePage->ActiveSelf()) << "another key opens nothing";
}

TEST_F(PageKeysTest, ThePausePageResumesOnReturnAndOnEscape) {
    Tap(Key::Return);
    for (Key key : {Key::Return, Key::Escape}) {
        SCOPED_TRACE(engine::KeyName(key));
        gm()->PauseClicked();
        StepFrames(1);
        Tap(key);
        EXPECT_FALSE(gm()->pausePage->ActiveSelf());
        EXPECT_EQ(world.time.TimeScale(), 1);
    }
}

TEST_F(PageKeysTest, APageUnderAnAdvertTakesNoKey) {
    {
        const BackKey::Hold advert(world);
        for (Key key : {Key::Return, Key::Escape}) {
            SCOPED_TRACE(engine::KeyName(key));
            Tap(key);
            EXPECT_TRUE(gm()->helpPopup->ActiveSelf());
        }
    }
    Tap(Key::Escape);
    EXPECT_FALSE(gm()->helpPopup->ActiveSelf()) << "once the advert has gone the page takes its keys again";
}

// The crash prompt and the result pages: the back key does what the page's own way out does and
// goes no further (the exit page does not open under them); Return still presses the main button.
TEST_F(PageKeysTest, EscapeOnTheCrashPromptAndTheResultPagesTakesTheirWayOut) {
    Tap(Key::Return);
    StepUntil([] { return game::PlayerScript::instance != nullptr; }, 8);
    ASSERT_NE(game::PlayerScript::instance, nullptr) << "the car is on the road";
    struct Case {
        const char* page;
        engine::Ref<engine::GameObject> game::GameManager::*object;
        bool leavesForTheMenu;  // HOME: the loading page shows
    };
    const Case cases[] = {
        {"crash prompt", &game::GameManager::retryPage, false},
        {"level complete", &game::GameManager::levelCompletePage, true},
        {"level failed", &game::GameManager::levelFailpage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        engine::GameObject* page = (gm()->*c.object).Get();
        gm()->loadingPage->SetActive(false);
        page->SetActive(true);
        StepFrames(1);
        bool backSeenUnder = true;
        Tap(Key::Escape, [&] { backSeenUnder = BackKey::Pressed(world); });
        EXPECT_FALSE(backSeenUnder) << "the press goes no further than the page";
        EXPECT_EQ(gm()->loadingPage->ActiveSelf(), c.leavesForTheMenu);
        EXPECT_EQ(page->ActiveSelf(), c.leavesForTheMenu) << "TRY AGAIN puts the car back and closes the prompt";
        page->SetActive(false);
    }
    gm()->loadingPage->SetActive(false);
    gm()->retryPage->SetActive(true);
    StepFrames(1);
    Tap(Key::Return);
    EXPECT_FALSE(gm()->retryPage->ActiveSelf()) << "Return presses TRY AGAIN";
}

// A popup laid over a result page (a promotion popup) takes the clicks under it, and so the keys:
// Return does not press RETRY through it, nor Escape HOME.
TEST_F(PageKeysTest, APageUnderAPopupTakesNoKey) {
    Tap(Key::Return);
    gm()->levelFailpage->SetActive(true);
    StepFrames(1);
    // A promotion popup's dimming, over the whole screen.
    engine::GameObject* popup = nullptr;
    world.Build([&] {
        popup = game::Widgets::MakeCanvas(world, "Popup", game::PopupLayers::kPromotionPopups);
        game::Widgets::MakeDim(popup, "Dimming", engine::Vec4(0, 0, 0, 0.6f));
    });
    StepFrames(1);
    for (Key key : {Key::Return, Key::Escape}) {
        SCOPED_TRACE(engine::KeyName(key));
        Tap(key);
        EXPECT_FALSE(gm()->loadingPage->ActiveSelf());
    }
    popup->SetActive(false);
    StepFrames(1);
    Tap(Key::Return);
    EXPECT_TRUE(gm()->loadingPage->ActiveSelf()) << "uncovered, the page takes its keys again";
}

}  // namespace
