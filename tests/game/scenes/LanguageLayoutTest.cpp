// Every page and popup of the menu in each of the six languages and at each text size, at 1280x720,
// at 2400x1080 with a display cut-out and at 1600x720: no text is drawn outside its own box (a long
// translation or a larger size must shrink to fit, or wrap inside it), nor outside the window. The
// language and the size are changed while the scene runs, as the settings page does, so this also
// shows that every label follows the change. The card of reminders is looked at with them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Language.h"
#include "engine/i18n/Message.h"
#include "engine/services/Notifications.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/Languages.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PageHandler.h"
#include "game/frontend/PlayerOptions.h"
#include "game/frontend/ReminderCard.h"
#include "game/level/GameManager.h"
#include "game/promo/GiftHandler.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ContentDir.h"
#include "StepUntilMenu.h"
#include "TextBoxCheck.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::i18n::Language;

struct Screen {
    const char* name;
    int width, height;
    engine::ui::UiSystem::Insets inset;
};

const Screen kScreens[] = {
    {"s1280x720", 1280, 720, {0, 0, 0, 0}},
    {"p2400x1080", 2400, 1080, {110, 0, 0, 0}},
    {"p1600x720", 1600, 720, {0, 0, 0, 0}},
};

class LanguageLayout : public testing_support::WorldFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        const Screen& s = GetParam();
        ui_ = &game::AddGameSystems(world, {.audioDevice = false, .screenWidth = s.width, .screenHeight = s.height});
        ui_->SetSafeInsets(s.inset);
        game::RunReport::Clear();
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        game::LevelSelection::levelNumber = 0;
        world.SetTimeScale(1);
        game::Languages::Install();
        game::GameSetup setup;
        setup.contentDir = testing_support::ContentDir();
        setup.promotion = true;
        setup.configUrl = "http://127.0.0.1:9/AdsetupXML.xml";  // refused at once: the menu comes soon
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        testing_support::StepUntilMenu(world);
        ASSERT_EQ(world.ActiveSceneName(), game::kMenuScene);
        StepSeconds(3);
        for (const char* name : {"Privacy Popup", "Menu Advert"})
            if (GameObject* o = world.FindIncludingInactive(name)) o->SetActive(false);
        StepFrames(2);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
        engine::ui::Text::SetSizeScale(1);
        Language::Reset();
    }

    void Check(const std::string& screen) { testing_support::ExpectTextsInsideTheirBoxes(world, *ui_, screen); }
    void CheckPopup(const std::string& name, const std::string& screen) {
        GameObject* popup = world.FindIncludingInactive(name);
        ASSERT_NE(popup, nullptr) << name;
        popup->SetActive(true);
        StepSeconds(1.5);
        Check(screen);
        if (auto* gifts = popup->GetComponentInChildren<game::GiftHandler>()) {
            gifts->Gifts("FreeGiftBtn");
            StepSeconds(1.5);
            Check(screen + "-open");
        }
        popup->SetActive(false);
        StepFrames(2);
    }

    engine::ui::UiSystem* ui_ = nullptr;
};

TEST_P(LanguageLayout, EveryPageAndPopupKeepsItsTextsInsideTheirBoxesInEveryLanguage) {
    game::PageHandler& pages = *game::PageHandler::instance;
    std::map<std::string, std::map<int, int>> privacySizes, shareSizes, rateSizes;
    for (const int size : game::PlayerOptions::kTextSizes)
        for (const std::string& code : game::Languages::Codes()) {
            game::PlayerOptions::SetTextSize(size);
            ASSERT_TRUE(Language::Set(code));
            StepFrames(2);
            pages.Open_MenuPage();
            StepSeconds(1.5);
            Check("menu");
            const std::pair<const char*, void (game::PageHandler::*)()> pageList[] = {
                {"settings", &game::PageHandler::Open_SettingsPage},
                {"cars", &game::PageHandler::Open_CarSelectionPage},
                {"levels", &game::PageHandler::Open_LevelSelectionPage},
            };
            for (const auto& [name, open] : pageList) {
                (pages.*open)();
                StepSeconds(1.5);
                Check(name);
            }
            pages.Open_SettingsPage();
            StepSeconds(1.5);
            for (const char* tab : {"Controls Tab", "Accessibility Tab"}) {
                world.FindIncludingInactive(tab)->GetComponent<engine::ui::Button>()->Press();
                StepFrames(2);
                Check(std::string("settings-") + tab);
            }
            pages.Open_MenuPage();
            StepSeconds(1.5);
            const std::pair<const char*, const char*> popups[] = {
                {"Exit Page", "exit"},    {"Privacy Popup", "privacy"}, {"Rate Popup", "rate"},
                {"Share Popup", "share"}, {"Free Gift Popup", "gifts"}, {"More Games Popup", "more-games"},
            };
            for (const auto& [name, screen] : popups) CheckPopup(name, screen);
            // The card of reminders that fell due while the player was away, its rows in this language.
            auto* reminders = world.FindObjectOfType<game::ReminderCard>(true);
            ASSERT_NE(reminders, nullptr);
            std::vector<engine::services::Notification> due;
            for (const char* message :
                 {"Tap to play your favourite game", "Tap to play", "Your rewards are waiting for you."}) {
                engine::services::Notification n;
                n.title = "Skyway Stunts";
                n.message = engine::i18n::TrDynamic(message).Resolve();
                due.push_back(n);
            }
            reminders->Show(due);
            StepSeconds(1.5);
            Check("reminders");
            reminders->Close();
            StepFrames(2);
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, LanguageLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
