// The menu's pages on the manual clock, in a small menu built by hand: the navigator's seeding, first
// page and page-change sounds; the car page's browsing, price count, bars, slide and buying; the level
// grid's lock display and level presses; the drag turn of the shown car; the report to the ad controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/AdReport.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/GameSceneName.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/Menu.h"
#include "game/frontend/PageHandler.h"
#include "game/frontend/RotateCar.h"
#include "game/frontend/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameSystems.h"
#include "game/state/SaveData.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::store::PreferenceStore;
using engine::store::Prefs;
using engine::ui::Image;
using engine::ui::Text;
using game::CarSelection;
using game::LevelSelection;
using game::PageHandler;
using game::PageTypeEnum;
using game::SaveData;

// Drives the menu's pages in a small world and checks what a player would see, hear and have
// saved. MenuPages prepares an empty store and the game systems in SetUp, and Load then builds the
// whole menu and runs a frame, so a test can write saved values or flags in between. After that
// the tests call page openings, clicks and pointer moves directly and step the clock to chosen
// moments. Saved values pass between pages through the preference store, and the current page
// type, level number and arrival flags are statics that outlive a world.
constexpr int kLevelButtons = 5;

// A silent clip of `seconds`, so a test can count the effect players holding it.
std::shared_ptr<const engine::audio::AudioClip> Clip(std::string name, double seconds) {
    // A clip of 2 s is 16000 zero samples in one channel at 8000 a second. Rounding keeps a
    // product that falls just under a whole number from losing a sample.
    return std::make_shared<engine::audio::AudioClip>(
        std::move(name), std::vector<float>(static_cast<size_t>(std::lround(seconds * 8000))), 1, 8000);
}

class MenuPages : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        // Each test gets its own store in memory, so what one test saves is not seen by the next.
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        game::GameSystemsOptions systems;
        // No audio device is opened; the sources still report whether they play, which is what the
        // tests count.
        systems.audioDevice = false;
        game::AddGameSystems(world, systems);
        // These statics keep their values from test to test, and the arrival flag decides which
        // page opens first, so they are cleared before anything is built.
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        LevelSelection::levelNumber = 0;
    }
    void TearDown() override {
        // The base fixture tears down while the store is still current, and only then is the store
        // taken away.
        WorldFixture::TearDown();
        PreferenceStore::SetCurrent(nullptr);
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
    }

    // The menu as a scene would set it up, built and woken, then one frame (the first page opens).
    void Load() {
        world.Build([&] {
            auto* sm = world.CreateObject("Sound Manager")->AddComponent<game::SoundManager>();
            // Position matters in both sound lists. Music 0 is the one expected in the menu, and
            // the effects that follow are numbered from 0 as click, page and car, the numbers the
            // tests pass to Playing.
            sm->bgSoundClips = {Clip("menu music", 30), Clip("game music", 30)};
            // Effects last 2 s: sounds started within a test stay countable.
            for (const char* name : {"click", "page", "car", "star", "fail", "finish"})
                sm->otherSoundsClips.push_back(Clip(name, 2));
            sound = sm;

            pages = world.CreateObject("Page Handler")->AddComponent<PageHandler>();
            // Every page is created hidden, so a page that is visible after Load was opened by the
            // page handler.
            GameObject* menu = Page("Menu Page");
            menuCoins = Label(menu, "Coins");
            menu->AddComponent<game::Menu>()->coinTxt = menuCoins;
            GameObject* settings = Page("Settings Page");

            GameObject* levels = Page("Level Page");
            grid = levels->AddComponent<LevelSelection>();
            grid->coinTxt = Label(levels, "Coins");
            // Entry 0 is the tint of an open level and entry 1 that of a locked one; the level
            // grid tests expect white and grey 100 in that order.
            grid->lockedColor = {game::Color32{255, 255, 255, 255}, game::Color32{100, 100, 100, 255}};
            for (int n = 1; n <= kLevelButtons; ++n) {
                GameObject* b = world.CreateObject("Level " + std::to_string(n), levels);
                grid->levels.emplace_back(b->AddComponent<Image>());
                auto* button = b->AddComponent<engine::ui::Button>();
                // Each button hands over its own level number, counted from 1, while the lists of
                // images and labels are indexed from 0: level 5 is entry 4.
                button->onClick.AddListener(grid.Get(), &LevelSelection::LevelClick, n);
                levelButtons.push_back(button);
                // Odd levels in the first game scene, even ones in the second.
                b->AddComponent<game::GameSceneName>()->gamescenename =
                    n % 2 ? game::GameSceneEnum::inGame1 : game::GameSceneEnum::ingame2;
                grid->selectBtnText.emplace_back(Label(b, "Label"));
            }

            GameObject* carPage = Page("Car Page");
            cars = carPage->AddComponent<CarSelection>();
            carsParent = world.CreateObject("Cars Parent");
            cars->carsParent = carsParent;
            for (int i = 0; i < 3; ++i) {
                GameObject* model = world.CreateObject("Car " + std::to_string(i), carsParent.Get());
                // Only the model of car 0 starts visible, matching the index the car page starts
                // from.
                model->SetActive(i == 0);
                cars->myVehicle.emplace_back(model);
            }
            // Prices and ratings are matched to the models by position, so the lists must stay the
            // same length and order as myVehicle. Ratings are out of 100: a 40 shows as a bar
            // filled to 0.40.
            cars->vehicleCostArray = {0, 5000, 10000};
            cars->vehicledetails = {{40, 60, 80}, {100, 20, 50}, {10, 90, 30}};
            cars->selectBtn = world.CreateObject("Select", carPage);
            cars->vehicleCostBtn = world.CreateObject("Buy", carPage);
            cars->vehicleCostTxt = Label(carPage, "Price");
            cars->totalCoinsTxt = Label(carPage, "Coins");
            cars->noOfCars = Label(carPage, "Counter");
            cars->nextBtn = world.CreateObject("Next", carPage);
            cars->previousBtn = world.CreateObject("Previous", carPage);
            // The page starts on car 0, which has no car before it.
            cars->previousBtn->SetActive(false);
            for (auto* bar : {&cars->maxSpeedImg, &cars->accelerationImg, &cars->handlingImg}) {
                *bar = world.CreateObject("Bar", carPage)->AddComponent<Image>();
                (*bar)->SetFillAmount(0.5f);  // creation empties them
            }
            turner = world.CreateObject("Drag Area", carPage)->AddComponent<game::RotateCar>();

            GameObject* loadingPage = Page("Loading Page");
            loading = loadingPage->AddComponent<game::LoadingAnimation>();

            // The handler gets its pages within the same build, before the first frame in which it
            // opens one.
            pages->menuPage = menu;
            pages->settingspage = settings;
            pages->levelSelectionPage = levels;
            pages->carSelectionPage = carPage;
            pages->loadingPage = loadingPage;
            pages->carsParent = carsParent;
            // The row of cars is a separate object outside the car page, so it has to be hidden on
            // its own.
            carsParent->SetActive(false);
        });
        StepFrames(1);
    }
    GameObject* Page(const char* name) {
        GameObject* page = world.CreateObject(name);
        page->SetActive(false);
        return page;
    }
    Text* Label(GameObject* parent, const char* name) { return world.CreateObject(name, parent)->AddComponent<Text>(); }
    // Effect players sounding effect `index` now.
    int Playing(int index) const {
        // Counts sources that are playing and hold this very clip. Effects last 2 s, so two
        // started close together count as 2, and a test wanting a clean count waits 3 s first.
        int n = 0;
        for (auto* src : world.FindObjectsOfType<engine::audio::AudioSource>())
            if (src->isPlaying() && src->Clip() == sound->otherSoundsClips[index]) ++n;
        return n;
    }
    // An unset or destroyed page counts as not shown. The test reads the page's own flag and not
    // those of its parents.
    bool Shown(const Ref<GameObject>& page) const { return page && page->ActiveSelf(); }
    void StepToSecond(double t) {  // steps until `t` seconds of game time since `mark`
        while (world.time.Now() < mark + t - 1e-9) world.Step(testing_support::kFrame);
    }
    // Call this before the first StepToSecond. Later moments are all measured from here, so going
    // to 0.2 and then to 0.45 ends at 0.45, and overshoot by part of a frame does not add up.
    void Mark() { mark = world.time.Now(); }

    // These references notice when their object is destroyed. The buttons below are plain pointers
    // and are good only while the menu exists.
    Ref<game::SoundManager> sound;
    Ref<PageHandler> pages;
    Ref<Text> menuCoins;
    Ref<LevelSelection> grid;
    std::vector<engine::ui::Button*> levelButtons;
    Ref<CarSelection> cars;
    Ref<GameObject> carsParent;
    Ref<game::RotateCar> turner;
    Ref<game::LoadingAnimation> loading;
    double mark = 0;
};

// --- seeding and the first page ------------------------------------------------------------------

TEST_F(MenuPages, AFirstRunSeedsTheThreeCoreKeysAndOpensTheMainMenuWithNoCoins) {
    Load();
    // The string has one character for each car, and the 1 in front marks car 0 as owned.
    EXPECT_EQ(Prefs::GetString(SaveData::vehicleUnlocked), "1000000000");
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins, -1), 0);
    EXPECT_EQ(Prefs::GetInt(SaveData::levelUnlocked), 1);
    EXPECT_TRUE(game::GameManager::cameFromStarting);
    EXPECT_TRUE(Shown(pages->menuPage));
    EXPECT_FALSE(Shown(pages->carSelectionPage));
    EXPECT_FALSE(Shown(pages->carsParent));
    EXPECT_EQ(menuCoins->GetText(), "0");
    EXPECT_EQ(PageHandler::pagetype, PageTypeEnum::menu);
    EXPECT_EQ(pages->ShownPage(), "menu");
}

TEST_F(MenuPages, SeedingWritesOnlyTheAbsentKeysAndNeverRepairsAPresentOne) {
    struct Case {
        const char* name;
        bool unlockedString, coins, levels;  // present before the load
    };
    for (const Case& c : {Case{"all present", true, true, true}, Case{"coins absent", true, false, true},
                          Case{"string absent", false, true, true}}) {
        // A new store for each case starts it with no keys, so the keys of the case before cannot
        // pass for seeded ones.
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        // The values written here all differ from the seeds (the full string, 0 coins, level 1),
        // so overwriting any of them would show.
        if (c.unlockedString) Prefs::SetString(SaveData::vehicleUnlocked, "1");  // damaged, kept as it is
        if (c.coins) Prefs::SetInt(SaveData::totalCoins, 777);
        if (c.levels) Prefs::SetInt(SaveData::levelUnlocked, 0);
        // No frame is run: the keys have to be seeded by the time the build returns.
        world.Build([&] { world.CreateObject("Pages")->AddComponent<PageHandler>(); });
        EXPECT_EQ(Prefs::GetString(SaveData::vehicleUnlocked), c.unlockedString ? "1" : "1000000000") << c.name;
        EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), c.coins ? 777 : 0) << c.name;
        EXPECT_EQ(Prefs::GetInt(SaveData::levelUnlocked), c.levels ? 0 : 1) << c.name;
    }
}

TEST_F(MenuPages, AReturnFromALevelOpensTheCarPageWithItsModels) {
    // The flag must be set after SetUp, which clears it, and before Load, whose frame picks the
    // first page.
    game::GameManager::cameFromInGame = true;
    Load();
    EXPECT_TRUE(Shown(pages->carSelectionPage));
    EXPECT_TRUE(Shown(pages->carsParent));
    EXPECT_FALSE(Shown(pages->menuPage));
    EXPECT_EQ(PageHandler::pagetype, PageTypeEnum::carselection);
    EXPECT_EQ(pages->ShownPage(), "carselection");
}

TEST_F(MenuPages, TheFirstFrameStartsTheMenuMusic) {
    Load();
    ASSERT_NE(sound->MusicPlayer(), nullptr);
    EXPECT_TRUE(sound->MusicPlayer()->isPlaying());
    EXPECT_EQ(sound->MusicPlayer()->Clip(), sound->bgSoundClips[0]);
}

// --- page switching and its sound ------------------------------------------------------------------

TEST_F(MenuPages, EachPageOpeningShowsItsPageAloneAndNeverTouchesTheLoadingPage) {
    Load();
    // The loading page is switched on beforehand, so an opening that hid it would be caught.
    pages->loadingPage->SetActive(true);
    struct Case {
        void (PageHandler::*open)();
        const char* shown;
    };
    // Settings come first because the menu is already open after Load; this way each opening in
    // the list is a real change of page.
    for (const Case& c :
         {Case{&PageHandler::Open_SettingsPage, "Settings Page"},
          Case{&PageHandler::Open_LevelSelectionPage, "Level Page"},
          Case{&PageHandler::Open_CarSelectionPage, "Car Page"}, Case{&PageHandler::Open_MenuPage, "Menu Page"}}) {
        (pages.Get()->*c.open)();
        for (const auto* page :
             {&pages->menuPage, &pages->settingspage, &pages->levelSelectionPage, &pages->carSelectionPage})
            EXPECT_EQ((*page)->ActiveSelf(), (*page)->Name() == c.shown) << c.shown << ": " << (*page)->Name();
        // The cars are shown with the car page and hidden with every other page in the list.
        EXPECT_EQ(pages->carsParent->ActiveSelf(), std::string(c.shown) == "Car Page") << c.shown;
        EXPECT_TRUE(pages->loadingPage->ActiveSelf()) << c.shown;
    }
}

TEST_F(MenuPages, ThePageChangeSoundComesHalfASecondAfterEachChangeTwoPressesGivingTwo) {
    Load();
    StepSeconds(3);  // the first page's own sound has come and gone
    ASSERT_EQ(Playing(1), 0);
    Mark();
    pages->Open_SettingsPage();
    StepToSecond(0.2);
    // The changes at 0 and 0.2 s should sound at 0.5 and 0.7 s. The checks fall on both sides of
    // these: none at 0.45, one at 0.55 and 0.65, two at 0.75. A second change that cancelled or
    // replaced the first sound would break one of them.
    pages->Open_MenuPage();
    StepToSecond(0.45);
    EXPECT_EQ(Playing(1), 0);
    StepToSecond(0.55);
    EXPECT_EQ(Playing(1), 1);
    StepToSecond(0.65);
    EXPECT_EQ(Playing(1), 1);
    StepToSecond(0.75);
    EXPECT_EQ(Playing(1), 2);
}

TEST_F(MenuPages, ReopeningTheShownPageRunsNoShownHandlerButStillSounds) {
    Load();
    StepSeconds(3);
    // The new balance and the wrong page type are markers: if the menu's shown handler ran again,
    // the label would turn to 40 and the type back to menu.
    Prefs::SetInt(SaveData::totalCoins, 40);
    PageHandler::pagetype = PageTypeEnum::settings;
    Mark();
    pages->Open_MenuPage();
    EXPECT_EQ(PageHandler::pagetype, PageTypeEnum::settings);  // the menu's handler did not run again
    EXPECT_EQ(menuCoins->GetText(), "0");
    StepToSecond(0.55);
    EXPECT_EQ(Playing(1), 1);
}

TEST_F(MenuPages, TheLoadingPageLiesOverTheShownPage) {
    Load();
    pages->Open_LevelSelectionPage();
    pages->Open_LoadingPage();
    EXPECT_TRUE(Shown(pages->loadingPage));
    EXPECT_TRUE(Shown(pages->levelSelectionPage));
    StepFrames(1);
    EXPECT_EQ(pages->ShownPage(), "loading");
}

// --- the car page -------------------------------------------------------------------------------------

class CarPage : public MenuPages {
protected:
    // The unlock string is read on the page's first frame, which has passed when a test body
    // starts. A test that needs another string must therefore derive from MenuPages and write it
    // before Load.
    void SetUp() override {
        MenuPages::SetUp();
        Load();
        pages->Open_CarSelectionPage();
        StepFrames(1);  // the page's first frame reads the unlock string
    }
    std::string Price() const { return cars->vehicleCostTxt->GetText(); }
    bool ModelShown(int i) const { return cars->myVehicle[i]->ActiveSelf(); }
};

TEST_F(CarPage, OnAFirstRunCarZeroIsOwnedAndThePriceReadsZero) {
    EXPECT_TRUE(cars->selectBtn->ActiveSelf());
    EXPECT_FALSE(cars->vehicleCostBtn->ActiveSelf());
    EXPECT_EQ(Price(), "0");
    EXPECT_EQ(cars->totalCoinsTxt->GetText(), "0");
}

TEST_F(CarPage, NextCountsThePriceUpInAQuarterSecondAndSlidesTheRowOutAndBack) {
    Mark();
    // The press sets the index, counter, buttons and sound at once. The price and the row then
    // move over the following frames, and the model is swapped last.
    cars->NextClick();
    EXPECT_EQ(cars->vehicleIndex, 1);
    // The counter shows the index plus one. The 10 after the slash does not follow the three
    // models built here.
    EXPECT_EQ(cars->noOfCars->GetText(), "2/10");
    EXPECT_TRUE(cars->vehicleCostBtn->ActiveSelf());  // at once
    EXPECT_FALSE(cars->selectBtn->ActiveSelf());
    EXPECT_TRUE(cars->previousBtn->ActiveSelf());
    EXPECT_EQ(Playing(2), 1);

    StepToSecond(0.125);
    // Halfway through the quarter second the count from 0 to 5000 stands near 2500; the margin
    // allows for where the frames fall.
    EXPECT_NEAR(std::stof(Price()), 2500, 400);
    // The row moves 20 units out in half a second at an even speed, so after 0.125 s it has gone
    // 5.
    EXPECT_NEAR(carsParent->transform.Position().x, -5, 1.0);
    StepToSecond(0.3);
    EXPECT_EQ(Price(), "5000");
    StepToSecond(0.48);
    EXPECT_NEAR(carsParent->transform.Position().x, -20, 1.0);  // out of view, about to come back
    EXPECT_TRUE(ModelShown(0));                                 // swapped only while the row is away
    EXPECT_FALSE(ModelShown(1));
    // The swap comes when the row turns back at 0.5 s. The two checks stand just before and just
    // after it, at 0.48 and 0.52 s.
    StepToSecond(0.52);
    EXPECT_FALSE(ModelShown(0));
    EXPECT_TRUE(ModelShown(1));
    // Half a second out and half a second back bring the row home at 1 s, and it must land at
    // exactly 0 so that later slides start from the same place.
    StepToSecond(1.02);
    EXPECT_NEAR(carsParent->transform.Position().x, 0, 1e-3);
    EXPECT_EQ(Price(), "5000");
}

TEST_F(CarPage, BackToACheaperCarCountsDownToItsPrice) {
    cars->NextClick();
    // The whole slide takes a second, so 1.2 s lets both price and row settle before the next
    // press.
    StepSeconds(1.2);
    cars->NextClick();  // car 2 at 10000
    StepSeconds(1.2);
    ASSERT_EQ(Price(), "10000");
    Mark();
    cars->PreviousClick();
    StepToSecond(0.125);
    // Halfway from 10000 down to 5000 is 7500, so the count starts from the price on show and not
    // from 0.
    EXPECT_NEAR(std::stof(Price()), 7500, 400);
    StepToSecond(0.3);
    EXPECT_EQ(Price(), "5000");
    EXPECT_EQ(cars->noOfCars->GetText(), "2/10");
}

TEST_F(CarPage, TheBrowseButtonsHideAtTheEndsAndAPressBeyondChangesNothing) {
    cars->NextClick();
    EXPECT_TRUE(cars->nextBtn->ActiveSelf());
    cars->NextClick();
    EXPECT_FALSE(cars->nextBtn->ActiveSelf());  // the last car
    // The two presses above each started an effect of 2 s. After 3 s they have ended, so any
    // car-change sound still counted would come from the press at the end.
    StepSeconds(3);
    cars->NextClick();
    EXPECT_EQ(cars->vehicleIndex, 2);
    EXPECT_EQ(Playing(2), 0);  // no car-change sound for a press at the end

    cars->PreviousClick();
    EXPECT_TRUE(cars->previousBtn->ActiveSelf());
    cars->PreviousClick();
    EXPECT_EQ(cars->vehicleIndex, 0);
    EXPECT_FALSE(cars->previousBtn->ActiveSelf());
    cars->PreviousClick();
    EXPECT_EQ(cars->vehicleIndex, 0);
    // The buttons and index change at once but the models only during the slide, so the models are
    // checked after it has finished.
    StepSeconds(1.2);
    EXPECT_TRUE(ModelShown(0));
    EXPECT_FALSE(ModelShown(1));
    EXPECT_FALSE(ModelShown(2));
}

TEST_F(CarPage, QuickPressesEndOnTheModelOfTheLastIndex) {
    cars->NextClick();
    // The second press comes before the first slide reaches its swap at 0.5 s. The swap has to use
    // the latest index, or car 1 would stay visible or appear beside car 2.
    StepSeconds(0.1);
    cars->NextClick();
    StepSeconds(1.2);
    EXPECT_FALSE(ModelShown(0));
    EXPECT_FALSE(ModelShown(1));
    EXPECT_TRUE(ModelShown(2));
}

TEST_F(CarPage, TheBarsGlideTowardsTheShownCarsRatings) {
    // Emptied at creation, then closing min(1, 5 dt) of the gap each frame.
    Image& speed = *cars->maxSpeedImg;
    // Some frames have already run by now, so the fill is read and not taken to be 0.
    const float before = speed.FillAmount();
    StepFrames(1);
    const float t = std::min(1.0f, 5.0f * static_cast<float>(testing_support::kFrame));
    // With a fill of 0.10 and a step t of 0.1, for example, the next fill would be 0.10 + 0.30 *
    // 0.1 = 0.13.
    EXPECT_NEAR(speed.FillAmount(), before + (0.40f - before) * t, 1e-4);
    StepSeconds(2);
    EXPECT_NEAR(cars->maxSpeedImg->FillAmount(), 0.40f, 0.01);
    EXPECT_NEAR(cars->accelerationImg->FillAmount(), 0.60f, 0.01);
    EXPECT_NEAR(cars->handlingImg->FillAmount(), 0.80f, 0.01);
    cars->NextClick();
    // After three frames the bar must lie strictly between the old 0.40 and the new 1.0, which
    // shows that it glides and does not jump.
    StepFrames(3);
    EXPECT_GT(cars->maxSpeedImg->FillAmount(), 0.40f);
    EXPECT_LT(cars->maxSpeedImg->FillAmount(), 1.0f);
    StepSeconds(2);
    EXPECT_NEAR(cars->maxSpeedImg->FillAmount(), 1.0f, 0.01);
    EXPECT_NEAR(cars->accelerationImg->FillAmount(), 0.20f, 0.01);
}

TEST_F(CarPage, BuyingNeedsTheWholePrice) {
    struct Case {
        int coins;
        bool bought;
    };
    // The page keeps its copy of the string from its first frame and from each buy, so the cases
    // that buy nothing come first.
    for (const Case& c : {Case{0, false}, Case{4999, false}, Case{5000, true}}) {
        Prefs::SetString(SaveData::vehicleUnlocked, "1000000000");
        Prefs::SetInt(SaveData::totalCoins, c.coins);
        // Opening the car page while it is shown would not run its handler again, so the test
        // leaves it first to get the new balance displayed.
        pages->Open_MenuPage();
        pages->Open_CarSelectionPage();  // shows the balance again
        while (cars->vehicleIndex > 0) cars->PreviousClick();
        // From car 0 this lands on car 1, the second character of the string.
        cars->NextClick();
        cars->BuyClick();
        // A purchase takes effect within the click: the store, the buttons and the balance are all
        // checked with no frame between. On 5000 coins the string becomes 1100000000 and 0 coins
        // are left.
        EXPECT_EQ(Prefs::GetString(SaveData::vehicleUnlocked), c.bought ? "1100000000" : "1000000000") << c.coins;
        EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), c.bought ? 0 : c.coins) << c.coins;
        EXPECT_EQ(cars->selectBtn->ActiveSelf(), c.bought) << c.coins;
        EXPECT_EQ(cars->vehicleCostBtn->ActiveSelf(), !c.bought) << c.coins;
        EXPECT_EQ(cars->totalCoinsTxt->GetText(), std::to_string(c.bought ? 0 : c.coins)) << c.coins;
        StepSeconds(1.2);
    }
}

// BUY without the coins is answered: the price shakes and settles, the notice says how many coins are
// missing and offers the free gifts, and it goes once the page moves to another car.
TEST_F(CarPage, BuyingShortOfCoinsSaysHowManyAreMissing) {
    Prefs::SetInt(SaveData::totalCoins, 1200);
    pages->Open_MenuPage();
    pages->Open_CarSelectionPage();
    // The notice, as the menu's builder gives it to the page.
    GameObject* notice = world.CreateObject("Short Of Coins", &cars->gameObject());
    cars->shortOfCoinsPanel = notice;
    cars->shortOfCoinsText = world.CreateObject("Missing", notice)->AddComponent<engine::ui::Text>();
    notice->SetActive(false);
    auto* price = cars->vehicleCostBtn->AddComponent<engine::ui::RectTransform>();
    price->anchoredPosition.x = -92;
    cars->NextClick();  // car 1, 5000 coins
    StepSeconds(1.2);
    const float home = price->anchoredPosition.x;
    cars->BuyClick();
    EXPECT_EQ(cars->CoinsMissing(), 3800);
    ASSERT_TRUE(cars->shortOfCoinsPanel);
    EXPECT_TRUE(cars->shortOfCoinsPanel->ActiveInHierarchy());
    EXPECT_EQ(cars->shortOfCoinsText->GetText(), "3800 more coins needed");
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        widest = std::max(widest, std::fabs(price->anchoredPosition.x - home));
    }
    EXPECT_GT(widest, 5) << "the price shook";
    EXPECT_FLOAT_EQ(price->anchoredPosition.x, home) << "and settled where it was";
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), 1200) << "nothing was spent";

    cars->NextClick();
    StepFrames(1);
    EXPECT_FALSE(cars->shortOfCoinsPanel->ActiveSelf());
    EXPECT_EQ(cars->CoinsMissing(), 0);
}

TEST_F(MenuPages, AShortUnlockStringReadsMissingCarsAsNotOwnedAndAPurchasePadsIt) {
    // This is written before Load because seeding leaves a key that is present alone, so the
    // one-character string reaches the car page.
    Prefs::SetString(SaveData::vehicleUnlocked, "1");
    Prefs::SetInt(SaveData::totalCoins, 20000);
    Load();
    pages->Open_CarSelectionPage();
    StepFrames(1);
    cars->NextClick();
    cars->NextClick();
    EXPECT_TRUE(cars->vehicleCostBtn->ActiveSelf());  // car 2 has no character: not owned
    cars->BuyClick();
    // With three cars, "1" is first filled up with zeros to "100", and then the bought car 2 is
    // marked, giving "101".
    EXPECT_EQ(Prefs::GetString(SaveData::vehicleUnlocked), "101");  // padded to the car list, then marked
    // Car 2 costs 10000, taken from the 20000 saved above.
    EXPECT_EQ(Prefs::GetInt(SaveData::totalCoins), 10000);
    EXPECT_TRUE(cars->selectBtn->ActiveSelf());
    cars->PreviousClick();
    EXPECT_TRUE(cars->vehicleCostBtn->ActiveSelf());  // the padding owns nothing
}

TEST_F(CarPage, TheSelectedIndexStaysReadableAfterThePageIsDestroyed) {
    cars->NextClick();
    world.Destroy(&cars->gameObject());
    StepFrames(1);
    EXPECT_FALSE(CarSelection::_instance().IsValid());
    EXPECT_EQ(game::CarChoice::vehicleIndex, 1);
}

// --- the drag turn -------------------------------------------------------------------------------------

TEST_F(CarPage, TheShownCarTurnsTwentyDegreesASecondAndFollowsADrag) {
    engine::Transform& car = cars->myVehicle[0]->transform;
    const auto yaw = [&car] { return car.LocalEulerAngles().y; };
    // The difference is wrapped to within half a turn, so a yaw that passes from 10 to 350 reads
    // as -20 and not as 340.
    const auto turned = [](float from, float to) { return std::remainder(to - from, 360.0f); };
    float start = yaw();
    StepSeconds(1);
    EXPECT_NEAR(turned(start, yaw()), -20, 0.5);

    world.input.QueuePointerMove({400, 300});
    // The first move is used up in its own frame before the press, so the next one gives a drag of
    // exactly 10 pixels from a known place.
    StepFrames(1);
    turner->OnPointerDown({});
    start = yaw();
    world.input.QueuePointerMove({410, 300});  // 10 px right in one frame
    StepFrames(1);
    // While the car is held its own turn runs at 10 degrees a second, half the free rate of 20.
    // The drag adds 0.4 degrees for each pixel, so 10 pixels turn it 4 more in the same direction.
    const float idle = -10 * static_cast<float>(testing_support::kFrame);
    EXPECT_NEAR(turned(start, yaw()), idle - 4, 0.01);
    start = yaw();
    world.input.QueuePointerMove({410, 290});  // 10 px up
    StepFrames(1);
    // Moving up turns the car the same way and by the same amount as moving right.
    EXPECT_NEAR(turned(start, yaw()), idle - 4, 0.01);
    turner->OnPointerUp({});
    start = yaw();
    StepFrames(1);
    // Once released the car is back at the full 20 degrees a second, twice the held rate, with
    // nothing left of the drag.
    EXPECT_NEAR(turned(start, yaw()), 2 * idle, 0.01);
}

// --- the level grid -----------------------------------------------------------------------------------

class LevelGrid : public MenuPages {
protected:
    void Show(int unlocked) {
        // The value is saved first, and the menu is opened in between, because the grid is
        // refreshed when its page is shown and reopening a shown page runs no handler.
        Prefs::SetInt(SaveData::levelUnlocked, unlocked);
        pages->Open_MenuPage();
        pages->Open_LevelSelectionPage();
    }
    // Within this class and its tests this hides the fixture's Label, which makes a text; Load
    // belongs to the base and still uses that one.
    std::string Label(int j) const { return grid->selectBtnText[j]->GetText(); }
    // Only the red part is compared, on a scale of 0 to 1: grey 100 is about 0.392.
    bool Tinted(int j, float grey) const { return std::abs(grid->levels[j]->Color().x - grey) < 1e-3f; }
};

TEST_F(LevelGrid, LevelsUpToTheUnlockedOneShowSelectAndTheRestLocked) {
    Load();
    // Besides ordinary values this covers none open (0 and -4) and a count above the number of
    // buttons (7 of 5), which must simply open them all.
    for (const int unlocked : {0, 1, 3, kLevelButtons + 2, -4}) {
        Show(unlocked);
        for (int j = 0; j < kLevelButtons; ++j) {
            // Button j holds level j + 1, so with 3 unlocked the buttons 0, 1 and 2 are open and
            // button 3 is the first locked one.
            const bool open = j < unlocked;
            EXPECT_EQ(Label(j), open ? "SELECT" : "LOCKED") << "unlocked " << unlocked << ", button " << j;
            EXPECT_TRUE(Tinted(j, open ? 1.0f : 100 / 255.0f)) << "unlocked " << unlocked << ", button " << j;
        }
        EXPECT_EQ(PageHandler::pagetype, PageTypeEnum::levelselection);
    }
}

TEST_F(LevelGrid, ALockedPressChangesTheLevelNumberOnly) {
    Load();
    Show(3);
    // The wait lets earlier effects run out, so the single click counted below belongs to this
    // press.
    StepSeconds(3);
    levelButtons[4]->Press();  // level 5
    EXPECT_EQ(LevelSelection::levelNumber, 5);
    EXPECT_EQ(Playing(0), 1);
    EXPECT_FALSE(pages->loadingPage->ActiveSelf());
    EXPECT_TRUE(pages->levelSelectionPage->ActiveSelf());
    // The scene name is still empty, so a locked press has prepared nothing to load.
    EXPECT_EQ(loading->nextSceneName, "");
}

TEST_F(LevelGrid, AnUnlockedPressLaysTheLoadingPageOverTheGridAndNamesItsGameScene) {
    Load();
    struct Case {
        int level;
        const char* scene;
    };
    // Load gave odd levels the first game scene and even ones the second, so level 3 and level 2
    // cover both.
    for (const Case& c : {Case{3, "InGame1"}, Case{2, "InGame2"}}) {
        Show(3);
        // Opening the other pages leaves the loading page as it was, so it must be hidden here or
        // the second case would pass on the state of the first.
        pages->loadingPage->SetActive(false);
        levelButtons[c.level - 1]->Press();
        EXPECT_EQ(LevelSelection::levelNumber, c.level);
        EXPECT_TRUE(pages->loadingPage->ActiveSelf()) << c.level;
        EXPECT_TRUE(pages->levelSelectionPage->ActiveSelf()) << c.level;
        EXPECT_EQ(loading->nextSceneName, c.scene) << c.level;
    }
}

TEST_F(LevelGrid, APressFromCodeWithNothingSelectedTakesTheLevelsOwnButton) {
    Load();
    Show(kLevelButtons);
    // With the selection cleared there is no pressed button to take the scene from; level 4 must
    // lead to its own button, entry 3, which names the second scene.
    world.GetSystem<engine::ui::UiSystem>()->SetSelected(nullptr);
    grid->LevelClick(4);
    EXPECT_EQ(loading->nextSceneName, "InGame2");
}

TEST_F(LevelGrid, ThePageShowsTheBalance) {
    Load();
    // The balance is saved after the menu was built, so it can reach the label only when Show
    // opens the level page.
    Prefs::SetInt(SaveData::totalCoins, 1234);
    Show(1);
    EXPECT_EQ(grid->coinTxt->GetText(), "1234");
}

// --- the report to the ad controller ----------------------------------------------------------------

TEST_F(MenuPages, PagesReportOnlyWhileTheAdControllerExists) {
    using game::AdScript;
    testing_support::LogCapture log;
    // The checks below mean something only if no controller exists yet, so the test stops here
    // otherwise.
    ASSERT_FALSE(AdScript::_instance);
    game::ReportPageShown(AdScript::myPage::upgrade, 1);  // no controller: nothing, no error
    EXPECT_FALSE(log.Contains("My_Upgrade1"));
    // The controller can be reached as soon as the component is added: the reports follow with no
    // frame between.
    auto* ads = world.CreateObject("Ads")->AddComponent<AdScript>();
    game::ReportPageShown(AdScript::myPage::upgrade, 1);
    game::ReportPageShown(AdScript::myPage::levelSelection, 1);
    EXPECT_TRUE(log.Contains("progression start My_Upgrade1"));
    EXPECT_TRUE(log.Contains("progression start My_Levelselection1"));
    world.Destroy(&ads->gameObject());
    // The object is gone after the next frame, and the static reference must then read as empty.
    StepFrames(1);
    EXPECT_FALSE(AdScript::_instance) << "destroyed with its scene: nothing reaches it";
    // The menu page is used because it has not been reported before. The log keeps its earlier
    // lines, so repeating one of the other pages could not show that nothing was added.
    game::ReportPageShown(AdScript::myPage::menu, 1);
    EXPECT_FALSE(log.Contains("My_Menu1"));
}

}  // namespace
