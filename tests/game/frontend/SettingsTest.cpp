// The settings page: the page type and coin text each time it is shown, and the master-volume toggle,
// each press of which turns the sound the other way from how it is (the first press mutes what plays).
#include "game/frontend/Settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/PageHandler.h"
#include "support/WorldFixture.h"

namespace {

using engine::store::PreferenceStore;
using engine::store::Prefs;
using game::PageHandler;
using game::PageTypeEnum;
using game::Settings;

// The tests run against an in-memory preference store and an audio system opened without a device,
// and read results back from the store, the master volume and the widgets. SetUp puts both in
// place before Make builds the page, and Make leaves its pointers in the fixture for the tests to
// drive through SetActive and CheckSound. The two sprites are blank and told apart by pointer, so
// no picture has to be loaded.
class SettingsTest : public testing_support::WorldFixture {
protected:
    engine::audio::AudioSystem* audio = nullptr;
    engine::GameObject* page = nullptr;
    Settings* settings = nullptr;
    engine::ui::Text* coins = nullptr;
    engine::ui::Image* toggle = nullptr;
    engine::ui::SpritePtr on = std::make_shared<engine::ui::Sprite>();
    engine::ui::SpritePtr off = std::make_shared<engine::ui::Sprite>();

    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        audio = &world.AddSystem<engine::audio::AudioSystem>(world, engine::audio::AudioSettings{.openDevice = false});
    }
    // The base teardown runs while the in-memory store is still current. Clearing the store last
    // keeps one test's keys from reaching the next.
    void TearDown() override {
        WorldFixture::TearDown();
        PreferenceStore::SetCurrent(nullptr);
    }
    // With false the page is built hidden, so a later SetActive(true) is its first showing.
    void Make(bool shown = true) {
        world.Build([&] {
            page = world.CreateObject("Settings Page");
            page->SetActive(shown);
            coins = world.CreateObject("Coins", page)->AddComponent<engine::ui::Text>();
            toggle = world.CreateObject("Sound Button", page)->AddComponent<engine::ui::Image>();
            settings = page->AddComponent<Settings>();
            settings->coinTxt = coins;
            settings->soundBtn = toggle;
            settings->soundOn = on;
            settings->soundOff = off;
        });
    }
};

TEST_F(SettingsTest, ShowingThePageSetsThePageTypeAndTheCoinText) {
    struct Case {
        bool stored;
        int coins;
        std::string text;
    };
    // The row with nothing stored has to come first: later rows write totalCoins and never remove
    // it, so the key would no longer be absent.
    for (const Case& c :
         {Case{false, 0, "0"}, Case{true, 5000, "5000"}, Case{true, 1234567, "1234567"}, Case{true, -20, "-20"}}) {
        SCOPED_TRACE(c.text);
        if (c.stored) Prefs::SetInt("totalCoins", c.coins);
        // Reset for each row, otherwise the value left by the previous showing would satisfy the
        // check below.
        PageHandler::pagetype = PageTypeEnum::menu;
        // Built on the first row and reused after that, so the later texts appear only if the page
        // reads the coins again on being shown.
        if (!page) Make(false);
        page->SetActive(true);
        EXPECT_EQ(PageHandler::pagetype, PageTypeEnum::settings);
        EXPECT_EQ(coins->GetText(), c.text);
        page->SetActive(false);
    }
}

TEST_F(SettingsTest, EachPressTurnsTheSoundTheOtherWayFromHowItIs) {
    Make();
    ASSERT_FLOAT_EQ(audio->MasterVolume(), 1);
    struct Press {
        const engine::ui::SpritePtr* picture;
        float volume;
    };
    // Off, on, off, on: the first press of a new page mutes the sound that plays.
    for (const Press p : {Press{&off, 0}, Press{&on, 1}, Press{&off, 0}, Press{&on, 1}}) {
        settings->CheckSound();
        EXPECT_EQ(toggle->GetSprite(), *p.picture);
        EXPECT_FLOAT_EQ(audio->MasterVolume(), p.volume);
    }
    EXPECT_FALSE(Prefs::HasKey("sound"));  // the master volume is not stored
    EXPECT_FALSE(Prefs::HasKey("music"));
}

TEST_F(SettingsTest, TheVolumeOutlivesTheMenuAndANewPageTurnsItBackOn) {
    Make();
    settings->CheckSound();
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);
    world.Destroy(page);
    StepFrames(1);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);
    page = nullptr;
    Make();
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);  // a new page does not touch it
    settings->CheckSound();
    EXPECT_EQ(toggle->GetSprite(), on);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1);
}

TEST_F(SettingsTest, ReshowingThePageKeepsTheToggleState) {
    Make();
    settings->CheckSound();  // off; the next press turns it on
    page->SetActive(false);
    page->SetActive(true);
    settings->CheckSound();
    EXPECT_EQ(toggle->GetSprite(), on);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1);
}

}  // namespace
