// What a level shows, as the menu's layout test does for the menu: the driving HUD, the pause, help
// (in each of its wordings) and crash popups, the complete and fail pages and an advert over them keep every text
// inside its box and the window, in each language and text size, at 1280x720, at 2400x1080 with a display cut-out and
// the touch pedals, and at 1600x720. Language and size change while the level runs. The help popup's instructions keep
// the size asked for: its card grows with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Language.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSettings.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/frontend/Languages.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PlayerOptions.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameContent.h"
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
using engine::vehicle::ControlSettings;

struct Screen {
    const char* name;
    int width, height;
    bool touch;
    engine::ui::UiSystem::Insets inset;
};

const Screen kScreens[] = {
    {"s1280x720", 1280, 720, false, {0, 0, 0, 0}},
    {"p2400x1080", 2400, 1080, true, {110, 0, 0, 0}},
    {"p1600x720", 1600, 720, true, {0, 0, 0, 0}},
};

class LevelLayout : public testing_support::WorldFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        game::PrivacyPolicy::firstTime(1);  // a returning player: no consent popup over the level
        const Screen& s = GetParam();
        savedControls_ = ControlSettings::Shared();
        ControlSettings::Shared().controlType = s.touch ? ControlSettings::kMobile : ControlSettings::kKeyboard;
        // Networks that never fill: no advert comes on its own over the screens looked at.
        engine::services::AdSettings noAdverts;
        for (auto* r : {&noAdverts.admob, &noAdverts.videoNet, &noAdverts.ironSource}) r->fill = 0;
        // The adverts opened here: closable and skippable after a second.
        noAdverts.interstitialSeconds = 1;
        noAdverts.skipAfterSeconds = 1;
        ui_ = &game::AddGameSystems(
            world, {.audioDevice = false, .screenWidth = s.width, .screenHeight = s.height, .ads = noAdverts});
        ui_->SetSafeInsets(s.inset);
        game::RunReport::Clear();
        world.SetTimeScale(1);
        game::Languages::Install();
        game::GameSetup setup;
        setup.contentDir = testing_support::ContentDir();
        setup.promotion = true;
        setup.configUrl = "http://127.0.0.1:9/AdsetupXML.xml";  // refused at once
        // Level 2: level 1 opens on its help popup.
        ASSERT_NO_FATAL_FAILURE(testing_support::PlayFromTheMenu(world, setup, 2));
        for (int i = 0; i < 60 * 40 && !(Gm().controlls && Gm().controlls->ActiveSelf()); ++i)
            world.Step(testing_support::kFrame);
        ASSERT_TRUE(Gm().controlls->ActiveSelf()) << "the countdown never ended";
        StepSeconds(1.2);  // the countdown's panel has gone
    }
    void TearDown() override {
        WorldFixture::TearDown();
        ControlSettings::Shared() = savedControls_;
        engine::store::PreferenceStore::SetCurrent(nullptr);
        engine::ui::Text::SetSizeScale(1);
        Language::Reset();
    }

    game::GameManager& Gm() { return *game::GameManager::_instance(); }
    void Check(const std::string& screen) { testing_support::ExpectTextsInsideTheirBoxes(world, *ui_, screen); }
    void CheckPage(GameObject& page, const std::string& screen) {
        page.SetActive(true);
        StepSeconds(1.2);
        Check(screen);
        if (engine::Transform* card = page.transform.Find("Card"))
            if (engine::Transform* row = card->Find("Stars Row")) ExpectCaptionClearOfStars(*row, screen);
        if (engine::Transform* card = page.transform.Find("Card"))
            if (engine::Transform* row = card->Find("Time Row")) ExpectTimeClearOfBest(*row, screen);
        page.SetActive(false);
        StepFrames(2);
    }
    // A result page's stars row: its caption ends before the first star shown.
    void ExpectCaptionClearOfStars(engine::Transform& row, const std::string& screen) {
        const engine::ui::Text* caption = row.Find("Caption")->gameObject().GetComponent<engine::ui::Text>();
        float firstStar = 1e9f;
        for (engine::Transform* child : row.Children())
            if (child->gameObject().Name().rfind("Star ", 0) == 0 && child->gameObject().ActiveSelf())
                firstStar =
                    std::min(firstStar, child->gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect().x);
        ASSERT_LT(firstStar, 1e9f) << screen << ": no star shown";
        const engine::render::UiRect drawn = caption->DrawnRect();
        EXPECT_LE(drawn.x + drawn.width, firstStar)
            << Language::Current() << " " << screen << ": \"" << caption->GetText() << "\" runs under the stars";
    }
    // A result page's time and the level's best under it do not run into each other.
    void ExpectTimeClearOfBest(engine::Transform& row, const std::string& screen) {
        const engine::render::UiRect time =
            row.Find("Value")->gameObject().GetComponent<engine::ui::Text>()->DrawnRect();
        const engine::ui::Text* best = row.Find("Best")->gameObject().GetComponent<engine::ui::Text>();
        if (best->GetText().empty()) return;
        const engine::render::UiRect b = best->DrawnRect();
        ASSERT_GT(time.width, 0);
        EXPECT_FALSE(b.width > 0 && time.x < b.x + b.width && b.x < time.x + time.width && time.y < b.y + b.height &&
                     b.y < time.y + time.height)
            << Language::Current() << " " << screen << ": the time runs into \"" << best->GetText() << "\"";
    }
    // The help popup in its other wordings: toggled pedals, automatic throttle, both. Opened as the
    // game opens it, with time standing still, so the car stays where it is.
    void CheckHelpWordings() {
        ControlSettings& controls = ControlSettings::Shared();
        for (const auto& [autoThrottle, toggle] :
             {std::pair{false, true}, std::pair{true, false}, std::pair{true, true}}) {
            controls.autoThrottle = autoThrottle;
            controls.pedalToggle = toggle;
            Gm().ShowHelpPopup();
            StepSeconds(1.2);
            Check(std::string("help") + (autoThrottle ? " auto-throttle" : "") + (toggle ? " toggled" : ""));
            Gm().HideHelpPopup();
            StepFrames(2);
        }
        controls.autoThrottle = controls.pedalToggle = false;
    }
    // An advert over the level: its countdown, then its close button (a video: its progress and skip).
    void CheckAdvert(bool rewarded) {
        auto* ads = world.GetSystem<engine::services::AdNetworks>();
        ASSERT_NE(ads, nullptr);
        engine::services::AdShow show;
        show.network = "IronSource";
        show.rewarded = rewarded;
        ASSERT_TRUE(ads->Open(std::move(show)));
        StepSeconds(0.5);
        Check(rewarded ? "video" : "advert");
        StepSeconds(1);
        Check(rewarded ? "video-skip" : "advert-close");
        for (int i = 0; i < 60 && ads->Showing(); ++i) {
            ads->Showing()->Skip();
            if (ads->Showing()) ads->Showing()->Close();
            StepFrames(1);
        }
        ASSERT_EQ(ads->Showing(), nullptr) << "the advert would not close";
    }

    engine::ui::UiSystem* ui_ = nullptr;
    ControlSettings savedControls_;
};

TEST_P(LevelLayout, TheHudItsPopupsAndResultPagesKeepTheirTextsInsideTheirBoxes) {
    std::map<std::string, std::map<int, int>> helpSizes;
    for (const int size : game::PlayerOptions::kTextSizes)
        for (const std::string& code : game::Languages::Codes()) {
            game::PlayerOptions::SetTextSize(size);
            ASSERT_TRUE(Language::Set(code));
            StepFrames(2);
            Check("hud");
            const std::pair<GameObject*, const char*> pages[] = {
                {Gm().pausePage.Get(), "pause"},      {Gm().helpPopup.Get(), "help"},
                {Gm().retryPage.Get(), "crashed"},    {Gm().levelCompletePage.Get(), "complete"},
                {Gm().levelFailpage.Get(), "failed"},
            };
            for (const auto& [page, screen] : pages) {
                ASSERT_NE(page, nullptr) << screen;
                CheckPage(*page, screen);
            }
            helpSizes[code][size] = testing_support::DrawnPixelSizeOf(world, "Help Popup", "Help Text");
            CheckHelpWordings();
            CheckAdvert(false);
            CheckAdvert(true);
        }
    // The help popup grows with its instructions.
    testing_support::ExpectGrownInFull(helpSizes, "the help text");
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
