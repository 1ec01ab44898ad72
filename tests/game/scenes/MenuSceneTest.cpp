// The menu scene as the program builds it (RegisterScenes over the checkout's content folder),
// headless on the manual clock: what it holds, and the whole loop a player goes through, pressed
// button by button with the autopilot driving: start, main menu, car page, level grid, loading page,
// level, level-complete page, next, the car page again, a car bought with the coins earned, and a
// level played with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/GameSceneName.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PopupLayers.h"
#include "game/frontend/Widgets.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/PageHandler.h"
#include "game/frontend/PlayerOptions.h"
#include "game/level/CarHandler.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/LevelGridPages.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "game/state/SaveData.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace {

using engine::GameObject;
using engine::store::Prefs;
using game::PageHandler;
using game::SaveData;

class MenuScene : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        game::GameSystemsOptions systems;
        systems.audioDevice = false;
        game::AddGameSystems(world, systems);
        game::RunReport::Clear();
        // Left by earlier tests of this program: this run of the app has not been anywhere yet.
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        game::LevelSelection::levelNumber = 0;
        world.SetTimeScale(1);
        // No car chosen yet: the car page's builder shows car 0 (an earlier test chose another).
        world.Build([&] { world.CreateObject("Car Choice")->AddComponent<game::CarSelection>(); });
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    void Start() {
        game::GameSetup setup;
        setup.autopilot = true;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        StepFrames(2);
    }
    const game::GameContent& Content() const { return game::GameContent::Get(testing_support::ContentDir()); }
    PageHandler& Pages() const { return *PageHandler::instance; }
    std::string Page() const { return game::RunReport::Fields().value("page", std::string("<none>")); }
    // The button `name` somewhere under `root`.
    static engine::ui::Button* ButtonIn(GameObject& root, const std::string& name) {
        for (int i = 0; i < root.transform.ChildCount(); ++i) {
            GameObject& child = root.transform.GetChild(i)->gameObject();
            if (child.Name() == name) return child.GetComponent<engine::ui::Button>();
            if (auto* b = ButtonIn(child, name)) return b;
        }
        return nullptr;
    }
    // Presses `name` on `page` as a player would: it must be there and shown.
    void Press(const engine::Ref<GameObject>& page, const std::string& name) {
        ASSERT_TRUE(page) << name;
        engine::ui::Button* b = ButtonIn(*page, name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->gameObject().ActiveInHierarchy()) << name << " is not shown";
        b->Press();
        StepFrames(1);
    }
    void StepUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = world.time.UnscaledNow() + maxSeconds;
        while (!done() && world.time.UnscaledNow() < end) world.Step(testing_support::kFrame);
    }

    // From the car page: SELECT, level `n` on the grid, the loading page, the level driven to its end,
    // NEXT on the level-complete page, back to the menu on the car page.
    void PlayLevel(int n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const int coins = Prefs::GetInt(SaveData::totalCoins);
        Press(Pages().carSelectionPage, "Select Button");
        ASSERT_EQ(Page(), "levelselection");
        Press(Pages().levelSelectionPage, "Level " + std::to_string(n));
        EXPECT_EQ(Page(), "loading");
        EXPECT_EQ(game::LevelSelection::levelNumber, n);
        const std::string scene = Content().SceneOf(n);
        StepUntil([&] { return world.ActiveSceneName() == scene; }, 6);
        ASSERT_EQ(world.ActiveSceneName(), scene);
        StepFrames(2);
        game::GameManager* gm = game::GameManager::_instance();
        ASSERT_NE(gm, nullptr);
        StepUntil([&] { return gm->levelCompletePage->ActiveSelf() || gm->levelFailpage->ActiveSelf(); }, 240);
        ASSERT_TRUE(gm->levelCompletePage->ActiveSelf()) << "the autopilot did not finish level " << n;
        EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), coins + Content().levelList.levelScore.at(n - 1));
        StepSeconds(1.5);
        Press(gm->levelCompletePage, "Next Button");
        StepFrames(2);
        ASSERT_EQ(world.ActiveSceneName(), game::kMenuScene);
        EXPECT_TRUE(Pages().carSelectionPage->ActiveSelf()) << "a return from a level opens on the car page";
        EXPECT_EQ(Page(), "carselection");
    }
};

TEST_F(MenuScene, TheStartSceneHandsOverToTheMenuAtOnceAndTheMainMenuOpens) {
    Start();
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_EQ(world.ActiveSceneBuildIndex(), 1);
    EXPECT_TRUE(Pages().menuPage->ActiveSelf());
    EXPECT_FALSE(Pages().carsParent->ActiveSelf());
    EXPECT_EQ(Page(), "menu");
    EXPECT_EQ(Prefs::GetString(SaveData::vehicleUnlocked), "1000000000");
    EXPECT_EQ(Prefs::GetInt(SaveData::levelUnlocked), 1);
}

TEST_F(MenuScene, TheCarPageHoldsEveryCarOfTheCatalogueWithItsPriceAndRatings) {
    Start();
    Press(Pages().menuPage, "Play Button");
    StepFrames(1);
    const game::CarSelection& cars = *game::CarSelection::_instance().Get();
    const auto& catalogue = Content().cars.cars;
    ASSERT_EQ(cars.myVehicle.size(), 10u);
    ASSERT_EQ(catalogue.size(), 10u);
    for (size_t i = 0; i < catalogue.size(); ++i) {
        ASSERT_TRUE(catalogue[i]) << i;
        EXPECT_EQ(cars.vehicleCostArray[i], catalogue[i]->price) << i;
        EXPECT_FLOAT_EQ(cars.vehicledetails[i].handlingVal, catalogue[i]->handling) << i;
        EXPECT_EQ(cars.myVehicle[i]->ActiveSelf(), i == 0) << i;
    }
    EXPECT_TRUE(Pages().carsParent->ActiveSelf());
    EXPECT_EQ(cars.noOfCars->GetText(), "1/10");
    EXPECT_FALSE(cars.previousBtn->ActiveSelf());
    EXPECT_TRUE(cars.selectBtn->ActiveSelf());
    EXPECT_EQ(Page(), "carselection");
}

TEST_F(MenuScene, EachLevelButtonNamesTheGameSceneOfItsLevel) {
    Start();
    Pages().Open_LevelSelectionPage();
    StepFrames(1);
    game::LevelSelection* ls = game::LevelSelection::instance.Get();
    ASSERT_NE(ls, nullptr);
    ASSERT_EQ(static_cast<int>(ls->levels.size()), Content().LevelCount());
    for (int n = 1; n <= Content().LevelCount(); ++n) {
        auto* name = ls->levels[n - 1]->gameObject().GetComponent<game::GameSceneName>();
        ASSERT_NE(name, nullptr) << n;
        EXPECT_EQ(name->SceneName(), Content().SceneOf(n)) << n;
        EXPECT_EQ(ls->selectBtnText[n - 1]->GetText(), n == 1 ? "SELECT" : "LOCKED") << n;
    }
}

// On every page of the grid, each level's best-star icons sit on its picture, however many stars the
// level has, so they never run into its name.
TEST_F(MenuScene, EachLevelsStarsStayOnItsPicture) {
    Start();
    Pages().Open_LevelSelectionPage();
    StepFrames(1);
    auto* paging = Pages().levelSelectionPage->GetComponent<game::LevelGridPages>();
    ASSERT_NE(paging, nullptr);
    ASSERT_EQ(static_cast<int>(paging->stars.size()), Content().LevelCount());
    size_t mostStars = 0;
    for (int n = 1; n <= Content().LevelCount(); ++n) {
        paging->ShowPage((n - 1) / game::LevelGridPages::kPerPage);
        StepFrames(1);
        engine::ui::Button* button = ButtonIn(*Pages().levelSelectionPage, "Level " + std::to_string(n));
        ASSERT_NE(button, nullptr) << n;
        engine::Transform* picture = button->gameObject().transform.Find("Picture");
        ASSERT_NE(picture, nullptr) << n;
        const auto p = picture->gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect();
        const auto& stars = paging->stars[static_cast<size_t>(n - 1)];
        mostStars = std::max(mostStars, stars.size());
        for (const auto& star : stars) {
            const auto s = star->gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect();
            EXPECT_TRUE(s.x >= p.x - 0.5f && s.x + s.width <= p.x + p.width + 0.5f && s.width >= 12)
                << "level " << n << ": " << star->gameObject().Name() << " at x " << s.x << ".." << s.x + s.width
                << ", picture " << p.x << ".." << p.x + p.width;
        }
    }
    EXPECT_GE(mostStars, 7u) << "the grid is checked with a level of many stars";
}

TEST_F(MenuScene, EachLevelButtonShowsItsBestTimeOnceCompleted) {
    Prefs::SetInt(SaveData::BestTime(3), 65300);
    Start();
    Pages().Open_LevelSelectionPage();
    StepFrames(1);
    game::LevelSelection* ls = game::LevelSelection::instance.Get();
    ASSERT_NE(ls, nullptr);
    const auto bestTime = [&](int n) {
        GameObject& button = ls->levels[n - 1]->gameObject();
        const std::function<engine::ui::Text*(GameObject&)> find = [&](GameObject& o) -> engine::ui::Text* {
            if (o.Name() == "Best Time") return o.GetComponent<engine::ui::Text>();
            for (int i = 0; i < o.transform.ChildCount(); ++i)
                if (auto* t = find(o.transform.GetChild(i)->gameObject())) return t;
            return nullptr;
        };
        engine::ui::Text* text = find(button);
        return text ? text->GetText() : std::string("<none>");
    };
    EXPECT_EQ(bestTime(3), "1:05.3");
    EXPECT_EQ(bestTime(4), "") << "never completed";
}

TEST_F(MenuScene, ThePlayerEarnsCoinsBuysACarAndDrivesIt) {
    Start();
    Press(Pages().menuPage, "Play Button");
    ASSERT_EQ(Page(), "carselection");
    PlayLevel(1);
    PlayLevel(2);
    PlayLevel(3);
    PlayLevel(4);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Prefs::GetInt(SaveData::levelUnlocked), 5);

    // The car played last is shown again; browse to car 1 and buy it with the coins earned.
    game::CarSelection& cars = *game::CarSelection::_instance().Get();
    EXPECT_EQ(cars.vehicleIndex, 0);
    const int coins = Prefs::GetInt(SaveData::totalCoins);
    const int price = Content().cars.cars[1]->price;
    ASSERT_GE(coins, price);
    Press(Pages().carSelectionPage, "Next Button");
    StepSeconds(1.1);
    EXPECT_EQ(cars.noOfCars->GetText(), "2/10");
    EXPECT_EQ(cars.vehicleCostTxt->GetText(), std::to_string(price));
    EXPECT_FALSE(cars.selectBtn->ActiveSelf());
    Press(Pages().carSelectionPage, "Buy Button");
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), coins - price);
    EXPECT_EQ(Prefs::GetString(SaveData::vehicleUnlocked), "1100000000");
    EXPECT_EQ(cars.totalCoinsTxt->GetText(), std::to_string(coins - price));

    // Level 5 with the new car: the game scene places car 1.
    Press(Pages().carSelectionPage, "Select Button");
    Press(Pages().levelSelectionPage, "Level 5");
    StepUntil([&] { return world.ActiveSceneName() == Content().SceneOf(5); }, 6);
    ASSERT_EQ(world.ActiveSceneName(), Content().SceneOf(5));
    StepSeconds(0.5);
    game::GameManager* gm = game::GameManager::_instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->myCar);
    EXPECT_EQ(gm->myCar.Get(), game::CarHandler::instance->cars[1].Get());
    EXPECT_EQ(game::LevelSelection::levelNumber, 5);
    EXPECT_FALSE(game::RunReport::Fields().contains("page")) << "the menu's page left with the menu";
}

TEST_F(MenuScene, TheCarPlayedLastIsShownOnTheWayBack) {
    Prefs::SetString(SaveData::vehicleUnlocked, "1010000000");
    Start();
    Press(Pages().menuPage, "Play Button");
    Press(Pages().carSelectionPage, "Next Button");
    Press(Pages().carSelectionPage, "Next Button");
    StepSeconds(1.1);
    Press(Pages().carSelectionPage, "Select Button");
    Press(Pages().levelSelectionPage, "Level 1");
    StepUntil([&] { return world.ActiveSceneName() == "InGame1"; }, 6);
    ASSERT_EQ(world.ActiveSceneName(), "InGame1");
    StepSeconds(1);
    ASSERT_TRUE(game::GameManager::_instance()->helpPopup->ActiveSelf() || game::GameManager::_instance()->myCar);
    world.LoadScene(game::kMenuScene);  // as the level's home button does through its loading page
    StepFrames(2);
    ASSERT_EQ(world.ActiveSceneName(), "Menu");
    const game::CarSelection& cars = *game::CarSelection::_instance().Get();
    EXPECT_EQ(cars.vehicleIndex, 2);
    EXPECT_EQ(cars.noOfCars->GetText(), "3/10");
    EXPECT_TRUE(cars.myVehicle[2]->ActiveSelf());
    EXPECT_FALSE(cars.myVehicle[0]->ActiveSelf());
    EXPECT_TRUE(cars.previousBtn->ActiveSelf());
    EXPECT_TRUE(Pages().carSelectionPage->ActiveSelf());
}

// The pointer reaches the buttons after a level as before it: nothing kept from the level covers them.
TEST_F(MenuScene, AfterALevelThePointerStillReachesTheMenusButtons) {
    Start();
    Press(Pages().menuPage, "Play Button");
    Press(Pages().carSelectionPage, "Select Button");
    Press(Pages().levelSelectionPage, "Level 1");
    StepUntil([&] { return world.ActiveSceneName() == "InGame1"; }, 6);
    ASSERT_EQ(world.ActiveSceneName(), "InGame1");
    StepSeconds(2);
    world.LoadScene(game::kMenuScene);
    StepSeconds(1.5);
    ASSERT_EQ(world.ActiveSceneName(), "Menu");
    auto* ui = world.GetSystem<engine::ui::UiSystem>();
    engine::ui::Button* select = ButtonIn(*Pages().carSelectionPage, "Select Button");
    ASSERT_NE(select, nullptr);
    const auto r = select->gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect();
    const engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    GameObject* hit = ui->Raycast(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "Select Button") << "covered by " << hit->Name();
    // A touch on the car's preview first, as a player turning the car would.
    world.input.QueuePointerMove({810, 549});
    world.input.QueuePointerButton(true);
    StepFrames(1);
    world.input.QueuePointerButton(false);
    StepFrames(2);
    world.input.QueuePointerMove(centre);
    world.input.QueuePointerButton(true);
    StepFrames(1);
    world.input.QueuePointerButton(false);
    StepFrames(2);
    EXPECT_EQ(Page(), "levelselection");
}

// Return on the keyboard presses the shown page's main button, one page per press: PLAY, then
// SELECT, then the newest level; not through a popup over the page, and not BUY (a car is bought by
// a click only).
TEST_F(MenuScene, ReturnPressesTheShownPagesMainButton) {
    Start();
    const auto tap = [&] {
        world.input.QueueKey(engine::Key::Return, true);
        StepFrames(1);
        world.input.QueueKey(engine::Key::Return, false);
        StepFrames(1);
    };
    ASSERT_EQ(Page(), "menu");
    tap();
    EXPECT_EQ(Page(), "carselection") << "one press opens one page";

    // A promotion popup's dimming, over the whole screen.
    engine::GameObject* popup = nullptr;
    world.Build([&] {
        popup = game::Widgets::MakeCanvas(world, "Popup", game::PopupLayers::kPromotionPopups);
        game::Widgets::MakeDim(popup, "Dimming", engine::Vec4(0, 0, 0, 0.6f));
    });
    StepFrames(1);
    tap();
    EXPECT_EQ(Page(), "carselection") << "the popup covers SELECT";
    popup->SetActive(false);

    Press(Pages().carSelectionPage, "Next Button");
    StepSeconds(1.1);
    ASSERT_FALSE(game::CarSelection::_instance()->selectBtn->ActiveSelf()) << "car 2 is for sale";
    const int coins = Prefs::GetInt(SaveData::totalCoins);
    tap();
    EXPECT_EQ(Page(), "carselection");
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), coins);
    Press(Pages().carSelectionPage, "Previous Button");
    StepSeconds(1.1);
    tap();
    EXPECT_EQ(Page(), "levelselection");
    tap();
    EXPECT_EQ(Page(), "loading");
    EXPECT_EQ(game::LevelSelection::levelNumber, 1) << "the newest level unlocked";
}

// Reduced motion, as a player sets it: the pages open and close with fades alone. Each frame the shown
// interface is compared with the one before; an object whose place, size or turn changed is moving.
TEST_F(MenuScene, WithReducedMotionNothingOnThePagesMovesWhileTheyOpenAndClose) {
    using Pose = std::tuple<engine::Vec3, engine::Vec3, engine::Quat>;
    auto shown = [&] {
        std::map<const GameObject*, Pose> poses;
        for (auto* r : world.FindObjectsOfType<engine::ui::RectTransform>()) {
            const engine::Transform& t = r->gameObject().transform;
            poses[&r->gameObject()] = {t.Position(), t.LocalScale(), t.Rotation()};
        }
        return poses;
    };
    Start();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        game::PlayerOptions::SetReducedMotion(reduced);
        int movingFrames = 0;
        auto watch = [&](const std::function<void()>& action) {
            action();
            auto before = shown();
            for (int i = 0; i < 90; ++i) {
                StepFrames(1);
                auto now = shown();
                int moved = 0;
                for (const auto& [object, pose] : now) {
                    const auto it = before.find(object);
                    if (it != before.end() && it->second != pose) ++moved;
                }
                if (moved > 0) ++movingFrames;
                before = std::move(now);
            }
        };
        watch([&] { Press(Pages().menuPage, "Play Button"); });
        watch([&] { Press(Pages().carSelectionPage, "Next Button"); });
        watch([&] { Press(Pages().carSelectionPage, "Previous Button"); });
        watch([&] { Press(Pages().carSelectionPage, "Select Button"); });
        watch([&] { Pages().Open_SettingsPage(); });
        watch([&] { Pages().Open_MenuPage(); });
        if (reduced) {
            EXPECT_EQ(movingFrames, 0);
        } else {
            EXPECT_GT(movingFrames, 30);
        }
    }
    engine::tween::TweenSystem::SetReducedMotion(false);
}

}  // namespace
