// What a player sees stays apart: in a level and on the popups over it, at 1280x720 with the keys
// and at 2400x1080 with the touch pedals and a 110 px display cut-out, at 100 % and 150 % text, no
// text runs over a picture or a button, the fail page's links keep off its card and the pedals, every
// popup's dimming covers the whole window (the cut-out's strip too), the key hint stays one line and
// hides under popups, and the level's badge carries its number from the first frame drawn. With
// SKYWAY_OVERLAP_PICTURES=DIR set and a GL context to be had, each screen is drawn and written there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/services/AdSettings.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/ads/AdScript.h"
#include "game/ads/QuillonXMLReader.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ContentDir.h"
#include "support/ScopedEnv.h"
#include "StepUntilMenu.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::render::UiRect;

struct Screen {
    const char* name;
    int width, height;
    bool touch;
    engine::ui::UiSystem::Insets inset;
    float textSize = 1;  // the player's text size
};

const Screen kScreens[] = {
    {"s1280", 1280, 720, false, {0, 0, 0, 0}},
    {"p2400", 2400, 1080, true, {110, 0, 0, 0}},
    {"s1280text150", 1280, 720, false, {0, 0, 0, 0}, 1.5f},
    {"p2400text150", 2400, 1080, true, {110, 0, 0, 0}, 1.5f},
};

bool Intersect(const UiRect& a, const UiRect& b, float gap = 0) {
    return a.width > 0 && b.width > 0 && a.x < b.x + b.width + gap && b.x < a.x + a.width + gap &&
           a.y < b.y + b.height + gap && b.y < a.y + a.height + gap;
}

std::string Describe(const UiRect& r) {
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height));
}

class PlayerOverlaps : public testing_support::WorldFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        engine::platform::Settings::Load(std::filesystem::path(testing_support::ContentDir()) / "settings.json");
        game::PrivacyPolicy::firstTime(1);  // a returning player: no consent popup over the level
        const Screen& s = GetParam();
        savedControls_ = engine::vehicle::ControlSettings::Shared();
        engine::vehicle::ControlSettings::Shared().controlType =
            s.touch ? engine::vehicle::ControlSettings::kMobile : engine::vehicle::ControlSettings::kKeyboard;
        // Networks that never fill: no advert comes over the screens looked at.
        engine::services::AdSettings noAdverts;
        for (auto* r : {&noAdverts.admob, &noAdverts.videoNet, &noAdverts.ironSource}) r->fill = 0;
        ui_ = &game::AddGameSystems(
            world, {.audioDevice = false, .screenWidth = s.width, .screenHeight = s.height, .ads = noAdverts});
        ui_->SetSafeInsets(s.inset);
        engine::ui::Text::SetSizeScale(s.textSize);
        game::RunReport::Clear();
        world.SetTimeScale(1);
        if (const char* dir = std::getenv("SKYWAY_OVERLAP_PICTURES")) {
            pictures_ = dir;
            env_ = std::make_unique<testing_support::ScopedEnv>("SDL_VIDEODRIVER",
                                                                std::getenv("DISPLAY") ? "x11" : "offscreen");
            window_ =
                engine::render::Window::Create({.width = s.width, .height = s.height, .vsync = false, .hidden = true});
            if (window_) renderer_ = engine::render::GlRenderer::Create(*window_);
        }
        // The start scene with its popups, the menu, then level 2 as the level grid starts it.
        game::GameSetup setup;
        setup.contentDir = testing_support::ContentDir();
        setup.promotion = true;
        setup.configUrl = "http://127.0.0.1:9/AdsetupXML.xml";  // refused at once
        ASSERT_NO_FATAL_FAILURE(testing_support::PlayFromTheMenu(world, setup, 2));
    }
    void TearDown() override {
        WorldFixture::TearDown();
        renderer_.reset();
        window_.reset();
        engine::vehicle::ControlSettings::Shared() = savedControls_;
        engine::platform::Settings::Set(nlohmann::json::object());
        engine::store::PreferenceStore::SetCurrent(nullptr);
        engine::ui::Text::SetSizeScale(1);
    }

    game::GameManager& Gm() { return *game::GameManager::_instance(); }
    // Until the countdown's "GO": the driving controls are up.
    void AwaitGo() {
        for (int i = 0; i < 60 * 40 && !(Gm().controlls && Gm().controlls->ActiveSelf()); ++i)
            world.Step(testing_support::kFrame);
        ASSERT_TRUE(Gm().controlls->ActiveSelf());
        StepSeconds(1.2);  // the countdown's panel has gone
    }
    // Lays the screen out and draws it, into a picture when asked for.
    void Draw(const std::string& screen) {
        ui_->Rebuild();
        if (renderer_) {
            renderer_->Render(world, ui_->DrawList());
            EXPECT_TRUE(renderer_->Screenshot(pictures_ + "/" + screen + "-" + GetParam().name + ".png"));
        }
    }
    static GameObject* Find(GameObject& root, const std::string& name) {
        if (root.Name() == name) return &root;
        for (int i = 0; i < root.transform.ChildCount(); ++i)
            if (GameObject* o = Find(root.transform.GetChild(i)->gameObject(), name)) return o;
        return nullptr;
    }
    static UiRect RectOf(GameObject& o) { return o.GetComponent<engine::ui::RectTransform>()->WindowRect(); }
    GameObject& Named(const std::string& name) {
        GameObject* o = world.FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Where a text is drawn now; empty when it is not shown.
    static UiRect DrawnNow(const engine::ui::Text& text) {
        return text.gameObject().ActiveInHierarchy() && text.Enabled() ? text.DrawnRect() : UiRect{};
    }
    engine::ui::Text& HintText() {
        GameObject* hint = Find(*Gm().controlls, "Hint");
        EXPECT_NE(hint, nullptr);
        return *hint->GetComponent<engine::ui::Text>();
    }
    // The dimming of a popup or page: the first full-size picture under it that takes taps.
    static engine::ui::Image* DimOf(GameObject& popup) {
        for (int i = 0; i < popup.transform.ChildCount(); ++i) {
            GameObject& child = popup.transform.GetChild(i)->gameObject();
            auto* image = child.GetComponent<engine::ui::Image>();
            if (image && image->raycastTarget &&
                (child.Name() == "Dim" || child.Name() == "Bg" || child.Name() == "Backdrop"))
                return image;
        }
        return nullptr;
    }

    engine::ui::UiSystem* ui_ = nullptr;
    engine::vehicle::ControlSettings savedControls_;
    std::string pictures_;
    std::unique_ptr<testing_support::ScopedEnv> env_;
    std::unique_ptr<engine::render::Window> window_;
    std::unique_ptr<engine::render::GlRenderer> renderer_;
};

TEST_P(PlayerOverlaps, TheLevelBadgeCarriesItsNumberFromTheFirstFrameDrawn) {
    // A scene is built at the end of a frame and drawn before any of its components' frames.
    ASSERT_EQ(world.ActiveSceneName(), "InGame1");
    GameObject* label = world.FindIncludingInactive("Level Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->GetText(), "LEVEL 2");
}

TEST_P(PlayerOverlaps, TheKeyHintIsOneLineClearOfTheRoadAndHidesUnderPopups) {
    AwaitGo();
    Draw("level");
    engine::ui::Text& hint = HintText();
    if (GetParam().touch) {
        EXPECT_EQ(hint.GetText(), "") << "the pedals say it all";
        return;
    }
    const UiRect own = RectOf(hint.gameObject()), drawn = hint.DrawnRect();
    ASSERT_GT(drawn.width, 0) << "the hint is shown while driving";
    EXPECT_LE(drawn.height, own.height + 1) << "one line in its strip, not two over the road: " << Describe(drawn);
    EXPECT_GE(drawn.x, own.x - 1);
    EXPECT_LE(drawn.x + drawn.width, own.x + own.width + 1);
    GameObject* speed = world.FindIncludingInactive("Speedometer");
    ASSERT_NE(speed, nullptr);
    EXPECT_FALSE(Intersect(drawn, RectOf(*speed))) << Describe(drawn) << " over the speed";

    const char* popups[] = {"Pause Page", "Retry Prompt", "Help Popup", "Level Fail Page", "Rate Popup", "Share Popup"};
    for (const char* name : popups) {
        SCOPED_TRACE(name);
        GameObject& popup = Named(name);
        popup.SetActive(true);
        StepFrames(2);
        Draw(std::string("hint-under-") + name);
        EXPECT_EQ(DrawnNow(hint).width, 0) << "the hint shows through the dimming";
        popup.SetActive(false);
        StepFrames(2);
    }
    Draw("level-again");
    EXPECT_GT(DrawnNow(hint).width, 0) << "back once the popups are gone";
}

TEST_P(PlayerOverlaps, TheFailPagesLinksKeepOffItsCardAndThePedals) {
    AwaitGo();
    Gm().levelFailpage->SetActive(true);
    StepSeconds(1.5);
    Draw("fail");
    GameObject& page = *Gm().levelFailpage;
    GameObject* card = Find(page, "Card");
    ASSERT_NE(card, nullptr);
    std::vector<GameObject*> pedals;
    for (const char* name : {"Left", "Right", "Brake", "Gas"})
        if (GameObject* o = Find(*Gm().controlls, name); o && o->ActiveInHierarchy()) pedals.push_back(o);
    EXPECT_EQ(pedals.empty(), !GetParam().touch);
    const UiRect safe = ui_->SafeArea();
    for (const char* link : {"Game Over Ad", "Velmora", "Draxwell", "Sponsored"}) {
        SCOPED_TRACE(link);
        GameObject* o = Find(page, link);
        ASSERT_NE(o, nullptr);
        const UiRect r = RectOf(*o);
        EXPECT_FALSE(Intersect(r, RectOf(*card), 8)) << Describe(r) << " on the card " << Describe(RectOf(*card));
        for (GameObject* pedal : pedals)
            EXPECT_FALSE(Intersect(r, RectOf(*pedal), 8)) << Describe(r) << " on " << pedal->Name();
        EXPECT_TRUE(r.x >= safe.x && r.y >= safe.y && r.x + r.width <= safe.x + safe.width &&
                    r.y + r.height <= safe.y + safe.height)
            << Describe(r) << " out of the safe area";
    }
}

TEST_P(PlayerOverlaps, ThePromptsKeepTheirTextsOffTheirPicturesAndStars) {
    AwaitGo();
    GameObject& share = Named("Share Popup");
    share.SetActive(true);
    StepSeconds(1.5);
    Draw("share");
    GameObject* description = Find(share, "Description");
    GameObject* trophy = Find(share, "Trophy");
    ASSERT_TRUE(description && trophy);
    const UiRect text = description->GetComponent<engine::ui::Text>()->DrawnRect();
    ASSERT_GT(text.width, 0);
    EXPECT_FALSE(Intersect(text, RectOf(*trophy), 4)) << Describe(text) << " over " << Describe(RectOf(*trophy));
    EXPECT_FALSE(Intersect(RectOf(*description), RectOf(*trophy))) << "even the text's box";
    share.SetActive(false);

    GameObject& rate = Named("Rate Popup");
    rate.SetActive(true);
    StepSeconds(1.5);
    Draw("rate");
    GameObject* hint = Find(rate, "Hint");
    ASSERT_NE(hint, nullptr);
    const UiRect hintText = hint->GetComponent<engine::ui::Text>()->DrawnRect();
    for (int i = 1; i <= 5; ++i) {
        GameObject* star = Find(rate, "Star " + std::to_string(i));
        ASSERT_NE(star, nullptr);
        EXPECT_FALSE(Intersect(hintText, RectOf(*star), 12)) << "\"Tap a star to rate\" " << Describe(hintText)
                                                             << " touches star " << i << " " << Describe(RectOf(*star));
        GameObject* words = Find(rate, "Description");
        EXPECT_FALSE(Intersect(words->GetComponent<engine::ui::Text>()->DrawnRect(), RectOf(*star), 4));
    }
    for (const char* button : {"Rate Button", "Continue Button"})
        EXPECT_FALSE(Intersect(hintText, RectOf(*Find(rate, button)), 8)) << button;
}

TEST_P(PlayerOverlaps, EveryDimmingCoversTheWholeWindow) {
    AwaitGo();
    const UiRect window{0, 0, float(GetParam().width), float(GetParam().height)};
    game::QuillonXMLReader::mee->InternalAdsShowFromXML = 0;  // the house advert's own posters: none was downloaded
    const char* popups[] = {"Pause Page",          "Retry Prompt", "Help Popup",    "Level Fail Page",
                            "Level Complete Page", "Rate Popup",   "Share Popup",   "Free Gift Popup",
                            "More Games Popup",    "Exit Page",    "Privacy Popup", "Menu Advert",
                            "House Advert"};
    for (const char* name : popups) {
        SCOPED_TRACE(name);
        GameObject& popup = Named(name);
        popup.SetActive(true);
        StepSeconds(1.2);
        Draw(std::string("dim-") + name);
        engine::ui::Image* dim = DimOf(popup);
        ASSERT_NE(dim, nullptr) << "no dimming found";
        const UiRect r = RectOf(dim->gameObject());
        EXPECT_TRUE(r.x <= window.x + 0.5f && r.y <= window.y + 0.5f && r.x + r.width >= window.width - 0.5f &&
                    r.y + r.height >= window.height - 0.5f)
            << Describe(r) << " leaves part of the window bright";
        popup.SetActive(false);
        StepFrames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayerOverlaps, ::testing::ValuesIn(kScreens),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
