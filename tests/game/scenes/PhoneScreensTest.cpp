// The game on phone screens, driven by touch alone, with a display cut-out's safe inset on: each page
// of the menu and each popup, as the program builds them, opened in turn. On every one, what can be
// pressed lies inside the safe area and is at least 48 dp across at the phone's density (where the
// finger lands counts, so the check presses the edges), and no text is smaller than 11 dp. With
// SKYWAY_PHONE_PICTURES=DIR set and a GL context to be had, each screen is drawn and written there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/TouchOnly.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PageHandler.h"
#include "game/level/GameManager.h"
#include "game/promo/GiftHandler.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ScopedEnv.h"
#include "StepUntilMenu.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace {

using engine::GameObject;

struct Phone {
    const char* name;
    int width, height;
    float pixelsPerDp;                   // the density: dpi / 160
    engine::ui::UiSystem::Insets inset;  // a cut-out at the left edge, as the phone held in landscape
};

const Phone kPhones[] = {
    {"p20x9", 2400, 1080, 2.625f, {110, 0, 0, 0}},  // 420 dpi
    {"p19x9", 2340, 1080, 2.5f, {100, 0, 0, 0}},    // 400 dpi
    {"hd20x9", 1600, 720, 1.6875f, {70, 0, 0, 0}},  // 270 dpi
};

class PhoneScreens : public testing_support::WorldFixture, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        const Phone& phone = GetParam();
        ui_ = &game::AddGameSystems(world,
                                    {.audioDevice = false, .screenWidth = phone.width, .screenHeight = phone.height});
        ui_->SetSafeInsets(phone.inset);
        ui_->SetMinimumTouchSize(48 * phone.pixelsPerDp);  // as the program sets it from the display's density
        engine::platform::SetTouchOnly(true);              // a phone: driven by its screen alone
        game::RunReport::Clear();
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        game::LevelSelection::levelNumber = 0;
        world.SetTimeScale(1);
        if (const char* dir = std::getenv("SKYWAY_PHONE_PICTURES")) {
            pictures_ = dir;
            env_ = std::make_unique<testing_support::ScopedEnv>("SDL_VIDEODRIVER",
                                                                std::getenv("DISPLAY") ? "x11" : "offscreen");
            window_ = engine::render::Window::Create(
                {.width = phone.width, .height = phone.height, .vsync = false, .hidden = true});
            if (window_) renderer_ = engine::render::GlRenderer::Create(*window_);
        }
        // With the promotion and its popups; the configuration's address refuses at once (nothing listens
        // on port 9 here), so the menu comes 5 s after.
        game::GameSetup setup;
        setup.autopilot = true;
        setup.contentDir = testing_support::ContentDir();
        setup.promotion = true;
        setup.configUrl = "http://127.0.0.1:9/AdsetupXML.xml";
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        testing_support::StepUntilMenu(world);
        ASSERT_EQ(world.ActiveSceneName(), game::kMenuScene);
        StepSeconds(3);  // past the menu advert's hand-over
        // The first run's consent asked and answered, as a player would before looking round.
        if (GameObject* privacy = world.FindIncludingInactive("Privacy Popup")) privacy->SetActive(false);
        if (GameObject* advert = world.FindIncludingInactive("Menu Advert")) advert->SetActive(false);
        StepFrames(2);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::platform::SetTouchOnly(false);
        renderer_.reset();
        window_.reset();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }

    // The screen as it stands now: everything that can be pressed and read.
    void Check(const std::string& screen) {
        SCOPED_TRACE(screen);
        ui_->Rebuild();
        if (renderer_) {
            renderer_->Render(world, ui_->DrawList());
            EXPECT_TRUE(renderer_->Screenshot(pictures_ + "/" + screen + "-" + GetParam().name + ".png"));
        }
        const Phone& phone = GetParam();
        const engine::render::UiRect safe = ui_->SafeArea();
        const float minTarget = 48 * phone.pixelsPerDp, minText = 11 * phone.pixelsPerDp;
        int buttons = 0;
        for (engine::ui::Button* b : world.FindObjectsOfType<engine::ui::Button>()) {
            GameObject& o = b->gameObject();
            auto* rt = o.GetComponent<engine::ui::RectTransform>();
            if (!rt || !b->interactable || !Pressable(o)) continue;
            ++buttons;
            const engine::render::UiRect r = rt->WindowRect();
            // Parked off the screen until it slides in.
            const engine::Vec2 size = ui_->ScreenSize();
            if (r.x >= size.x || r.y >= size.y || r.x + r.width <= 0 || r.y + r.height <= 0) continue;
            EXPECT_TRUE(r.x >= safe.x - 1 && r.y >= safe.y - 1 && r.x + r.width <= safe.x + safe.width + 1 &&
                        r.y + r.height <= safe.y + safe.height + 1)
                << o.Name() << " reaches out of the safe area: " << r.x << "," << r.y << " " << r.width << "x"
                << r.height;
            // Under a popup: not to be pressed now.
            const engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
            if (GameObject* top = ui_->Raycast(c); !top || !Within(*top, o)) continue;
            // A finger at each edge of a 48 dp target around the button's centre presses the button.
            const float reach = minTarget / 2 - 1;
            for (const engine::Vec2 d :
                 {engine::Vec2(-reach, 0), engine::Vec2(reach, 0), engine::Vec2(0, -reach), engine::Vec2(0, reach)}) {
                // Between two buttons closer than that, the ground outside this one's own rect may go to
                // the other: a finger there still presses a button.
                GameObject* hit = ui_->Raycast(c + d);
                const bool own = hit && Within(*hit, o);
                const bool neighbour = hit && !rt->Contains(c + d) && PressableButtonOf(*hit);
                EXPECT_TRUE(own || neighbour)
                    << o.Name() << ": a finger " << d.x << "," << d.y << " px off its centre misses it (" << r.width
                    << "x" << r.height << " px, 48 dp is " << minTarget << " px)"
                    << (hit ? " and lands on " + hit->Name() : std::string());
            }
        }
        EXPECT_GT(buttons, 0) << "nothing shown to press";
        for (engine::ui::Text* t : world.FindObjectsOfType<engine::ui::Text>()) {
            if (t->GetText().empty() || !Shown(t->gameObject())) continue;
            auto* canvas = t->gameObject().GetComponentInParent<engine::ui::Canvas>();
            ASSERT_NE(canvas, nullptr);
            const float px = t->style.fontSize * canvas->ScaleFactor();
            EXPECT_GE(px, minText) << "\"" << t->GetText() << "\" is " << px << " px high";
        }
    }
    // A page over the whole screen paints the cut-out's strip as well: the UI lies under its middle.
    void CheckStripPainted(const std::string& screen) {
        const engine::render::UiRect safe = ui_->SafeArea();
        EXPECT_NE(ui_->Raycast({safe.x / 2, safe.y + safe.height / 2}), nullptr)
            << screen << " leaves the cut-out's strip black";
    }
    // Shown and not faded out, nor under a group that takes no hits.
    static bool Shown(GameObject& o) {
        if (!o.ActiveInHierarchy()) return false;
        for (engine::Transform* t = &o.transform; t; t = t->Parent())
            if (auto* g = t->gameObject().GetComponent<engine::ui::CanvasGroup>();
                g && g->Enabled() && g->Alpha() < 0.05f)
                return false;
        return true;
    }
    static bool Pressable(GameObject& o) {
        if (!Shown(o)) return false;
        for (engine::Transform* t = &o.transform; t; t = t->Parent())
            if (auto* g = t->gameObject().GetComponent<engine::ui::CanvasGroup>();
                g && g->Enabled() && (!g->blocksRaycasts || !g->interactable))
                return false;
        return true;
    }
    static bool PressableButtonOf(GameObject& hit) {
        for (engine::Transform* t = &hit.transform; t; t = t->Parent())
            if (auto* b = t->gameObject().GetComponent<engine::ui::Button>(); b && b->interactable) return true;
        return false;
    }
    static bool Within(GameObject& hit, GameObject& button) {
        for (engine::Transform* t = &hit.transform; t; t = t->Parent())
            if (&t->gameObject() == &button) return true;
        return false;
    }
    // Shows the popup `name` (kept alive from the start scene) for a while, checks it, and hides it again.
    void CheckPopup(const std::string& name, const std::string& screen) {
        GameObject* popup = world.FindIncludingInactive(name);
        ASSERT_NE(popup, nullptr) << name;
        popup->SetActive(true);
        StepSeconds(1.5);
        Check(screen);
        if (auto* gifts = popup->GetComponentInChildren<game::GiftHandler>()) {
            gifts->Gifts("FreeGiftBtn");  // the list of gifts slides in
            StepSeconds(1.5);
            Check(screen + "-open");
        }
        popup->SetActive(false);
        StepFrames(2);
    }

    engine::ui::UiSystem* ui_ = nullptr;
    std::string pictures_;
    std::unique_ptr<testing_support::ScopedEnv> env_;
    std::unique_ptr<engine::render::Window> window_;
    std::unique_ptr<engine::render::GlRenderer> renderer_;
};

TEST_P(PhoneScreens, EveryPageAndPopupFitsTheSafeAreaWithTargetsAFingerHits) {
    game::PageHandler& pages = *game::PageHandler::instance;
    Check("menu");
    CheckStripPainted("menu");
    const std::tuple<const char*, void (game::PageHandler::*)(), bool> pageList[] = {
        {"settings", &game::PageHandler::Open_SettingsPage, true},
        {"cars", &game::PageHandler::Open_CarSelectionPage, false},  // the 3D view behind it paints it
        {"levels", &game::PageHandler::Open_LevelSelectionPage, true},
    };
    for (const auto& [name, open, fullPage] : pageList) {
        (pages.*open)();
        StepSeconds(1.5);
        Check(name);
        if (fullPage) CheckStripPainted(name);
    }
    // The settings page's other tabs, pressed as a finger would.
    pages.Open_SettingsPage();
    StepSeconds(1.5);
    for (const char* tab : {"Controls Tab", "Accessibility Tab"}) {
        GameObject* o = world.FindIncludingInactive(tab);
        ASSERT_NE(o, nullptr) << tab;
        o->GetComponent<engine::ui::Button>()->Press();
        StepFrames(2);
        Check(std::string("settings-") + tab);
    }
    pages.Open_MenuPage();
    StepSeconds(1.5);
    const std::pair<const char*, const char*> popups[] = {
        {"Exit Page", "exit"},        {"Privacy Popup", "privacy"},   {"Rate Popup", "rate"},
        {"Share Popup", "share"},     {"Free Gift Popup", "gifts"},   {"More Games Popup", "more-games"},
        {"House Advert", "house-ad"}, {"Menu Advert", "menu-advert"},
    };
    for (const auto& [name, screen] : popups) CheckPopup(name, screen);
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneScreens, ::testing::ValuesIn(kPhones),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
