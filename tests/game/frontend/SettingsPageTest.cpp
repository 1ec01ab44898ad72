// The settings page as a player uses it: every switch stores its option and shows it, the volume
// toggle swaps its picture, a key is rebound by pressing it (Escape cancels without reaching the back
// key), the tabs show one card at a time, and on every tab the page fits the screen at 16:9, 20:9 and
// 21:9 with targets a finger hits and without controls on top of each other. Set
// SKYWAY_UI_SHOWCASE=<dir> to keep pictures of the page.
#include "game/frontend/SettingsPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/i18n/Language.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/TouchOnly.h"
#include "engine/render/DisplayMode.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Density.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/frontend/Languages.h"
#include "game/frontend/PageHandler.h"
#include "game/frontend/PlayerOptionsPanel.h"
#include "game/frontend/Settings.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/Theme.h"
#include "game/frontend/Widgets.h"
#include "support/WorldFixture.h"
#include "support/ui/Compositor.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::store::PreferenceStore;
using engine::store::Prefs;
using engine::ui::Button;
using engine::vehicle::ControlSettings;
using engine::vehicle::DriveAction;

// Searches depth first and returns the first match, so of two objects with the same name the
// earlier one in the hierarchy wins. The root's own name is not tested. Null means that nothing
// below it matched.
GameObject* FindUnder(GameObject& root, const std::string& name) {
    for (engine::Transform* child : root.transform.Children()) {
        if (child->gameObject().Name() == name) return &child->gameObject();
        if (GameObject* found = FindUnder(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// Appends to `out` without clearing it, so the caller passes an empty list. It also descends below
// a button, so one nested inside another is listed as well.
void CollectButtons(GameObject& root, std::vector<Button*>& out) {
    for (engine::Transform* child : root.transform.Children()) {
        if (auto* b = child->gameObject().GetComponent<Button>()) out.push_back(b);
        CollectButtons(child->gameObject(), out);
    }
}

class SettingsPageTest : public testing_support::WorldFixture {
protected:
    engine::ui::UiSystem* ui = nullptr;
    engine::audio::AudioSystem* audio = nullptr;
    game::SettingsPage page;
    int backs = 0;

    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        world.AddSystem<engine::tween::TweenSystem>();
        ui = &world.AddSystem<engine::ui::UiSystem>(world);
        audio = &world.AddSystem<engine::audio::AudioSystem>(world, engine::audio::AudioSettings{.openDevice = false});
        Prefs::SetInt("totalCoins", 4321);
        world.Build([&] {
            world.CreateObject("Sound Manager")->AddComponent<game::SoundManager>()->UseGameClips();
            GameObject* canvas = game::Widgets::MakeCanvas(world, "Menu Canvas");
            page = game::BuildSettingsPage(canvas);
            page.back->onClick.AddListener([this] { ++backs; });
        });
        page.page->SetActive(true);
        StepSeconds(1);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        PreferenceStore::SetCurrent(nullptr);
        ControlSettings::Shared() = ControlSettings{};
        engine::render::DisplayMode::TakeRequest();
        engine::platform::SetTouchOnly(false);
        engine::ui::Text::SetSizeScale(1);
        engine::i18n::Language::Reset();
        game::Theme::Clear();
    }
    Button* ButtonNamed(const std::string& name) const {
        GameObject* o = FindUnder(*page.page, name);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    std::string Caption(const std::string& buttonName) const {
        GameObject* o = FindUnder(*page.page, buttonName);
        engine::Transform* t = o ? o->transform.Find("Text") : nullptr;
        return t ? t->gameObject().GetComponent<engine::ui::Text>()->GetText() : "<none>";
    }
    // As a player would: the button's tab first, if another one is shown.
    void Press(const std::string& name) {
        Button* b = ButtonNamed(name);
        ASSERT_NE(b, nullptr) << name;
        if (!b->gameObject().ActiveInHierarchy())
            for (const auto& tab : page.options->tabs)
                if (FindUnder(*tab.card, name)) {
                    tab.button->Press();
                    StepFrames(1);
                }
        ASSERT_TRUE(b->gameObject().ActiveInHierarchy()) << name << " is not shown";
        b->Press();
        StepFrames(1);
    }
    // The names of the tab cards shown now.
    std::string ShownCards() const {
        std::string shown;
        for (const auto& tab : page.options->tabs)
            if (tab.card->ActiveInHierarchy()) shown += (shown.empty() ? "" : ",") + tab.card->Name();
        return shown;
    }
    void Tap(Key key) {
        world.input.QueueKeyTap(key);
        StepFrames(1);
    }
};

TEST_F(SettingsPageTest, ShowsTheCoinsAndMarksTheSettingsPage) {
    EXPECT_EQ(game::PageHandler::pagetype, game::PageTypeEnum::settings);
    EXPECT_EQ(page.settings->coinTxt->GetText(), "4321");
    Press("Back Button");
    EXPECT_EQ(backs, 1);
}

TEST_F(SettingsPageTest, EachSwitchStoresItsOptionAndShowsIt) {
    struct Case {
        const char* button;
        const char* key;
        int stored;  // after one press
    };
    for (const Case c :
         {Case{"Music Switch", "music", 0}, Case{"Sound Switch", "sound", 0},
          Case{"Camera Shake Switch", "optCameraShake", 0}, Case{"Full Screen Switch", "optFullScreen", 1},
          Case{"Reduced Motion Switch", "optReducedMotion", 1}, Case{"Auto Throttle Switch", "optAutoThrottle", 1},
          Case{"High Contrast Switch", "optHighContrast", 1}, Case{"Steering Assist Switch", "optSteerAssist", 1}}) {
        SCOPED_TRACE(c.button);
        const std::string before = Caption(c.button);
        EXPECT_EQ(before, c.stored == 0 ? "ON" : "OFF");
        Press(c.button);
        EXPECT_EQ(Prefs::GetInt(c.key), c.stored);
        EXPECT_EQ(Caption(c.button), c.stored == 0 ? "OFF" : "ON");
        Press(c.button);
        EXPECT_EQ(Prefs::GetInt(c.key), 1 - c.stored);
        EXPECT_EQ(Caption(c.button), before);
    }
    // The comfort and driving switches take effect at once, not at the next start.
    const int contrastChanges = game::PlayerOptions::HighContrastChanges();
    for (const char* name :
         {"Reduced Motion Switch", "Auto Throttle Switch", "Steering Assist Switch", "High Contrast Switch"})
        Press(name);
    EXPECT_TRUE(engine::tween::TweenSystem::ReducedMotion());
    EXPECT_TRUE(engine::vehicle::ControlSettings::Shared().autoThrottle);
    EXPECT_TRUE(engine::vehicle::ControlSettings::Shared().steerAssist);
    EXPECT_EQ(game::PlayerOptions::HighContrastChanges(), contrastChanges + 1) << "the HUD sees the change";
    for (const char* name : {"Reduced Motion Switch", "Auto Throttle Switch", "Steering Assist Switch"}) Press(name);
    EXPECT_FALSE(engine::tween::TweenSystem::ReducedMotion());
    EXPECT_FALSE(engine::vehicle::ControlSettings::Shared().autoThrottle);
    EXPECT_FALSE(engine::vehicle::ControlSettings::Shared().steerAssist);
    // The window was asked each time; the last request was for a window.
    EXPECT_EQ(engine::render::DisplayMode::TakeRequest(), std::optional<bool>(false));
    EXPECT_EQ(Prefs::GetInt("totalCoins"), 4321);
}

// The language button goes round the six languages; each press is stored as the player's choice and
// the page redraws in it at once (nothing is rebuilt).
TEST_F(SettingsPageTest, TheLanguageButtonGoesRoundTheLanguagesAndThePageFollows) {
    using engine::i18n::Language;
    game::Languages::Install();
    ASSERT_TRUE(Language::Set("en"));
    StepSeconds(0.1);
    EXPECT_EQ(Caption("Language Button"), "English");
    EXPECT_EQ(Caption("Sound Tab"), "SOUND & VIEW");
    struct Step {
        const char* code;
        const char* name;
        const char* soundCard;
    };
    const Step steps[] = {{"de", "Deutsch", "TON & BILD"},       {"es", "Español", "SONIDO E IMAGEN"},
                          {"fr", "Français", "SON & AFFICHAGE"}, {"pt_BR", "Português (Brasil)", "SOM E IMAGEM"},
                          {"ru", "Русский", "ЗВУК И ЭКРАН"},     {"en", "English", "SOUND & VIEW"}};
    for (const Step& s : steps) {
        Press("Language Button");
        EXPECT_EQ(Language::Current(), s.code);
        EXPECT_EQ(Prefs::GetString(game::Languages::languageKey), s.code);
        EXPECT_EQ(Caption("Language Button"), s.name);
        EXPECT_EQ(Caption("Sound Tab"), s.soundCard);
    }
    Language::Reset();
}

// The text size goes round 100, 125 and 150 % and reaches every label at once.
TEST_F(SettingsPageTest, TheTextSizeButtonGoesThroughTheThreeSizes) {
    EXPECT_EQ(Caption("Text Size Switch"), "100%");
    struct Case {
        int stored;
        const char* caption;
    };
    for (const Case c : {Case{125, "125%"}, Case{150, "150%"}, Case{100, "100%"}}) {
        Press("Text Size Switch");
        EXPECT_EQ(Prefs::GetInt("optTextSize"), c.stored);
        EXPECT_EQ(Caption("Text Size Switch"), c.caption);
        EXPECT_FLOAT_EQ(engine::ui::Text::SizeScale(), c.stored / 100.0f);
    }
}

// At the largest text size, in every language, on every tab of a 20:9 phone with a cut-out and of a
// 16:9 window, each text stays inside its box (the rows leave room: their captions do grow).
TEST_F(SettingsPageTest, AtTheLargestTextSizeEveryTextStaysInItsBoxInEveryLanguage) {
    game::Languages::Install();
    struct Screen {
        int width, height;
        engine::ui::UiSystem::Insets inset;
    };
    const auto captionHeight = [this] {
        ui->Rebuild();
        GameObject* row = FindUnder(*page.page, "Music Row");
        return FindUnder(*row, "Caption")->GetComponent<engine::ui::Text>()->DrawnRect().height;
    };
    ASSERT_TRUE(engine::i18n::Language::Set("en"));
    StepFrames(1);
    const float designed = captionHeight();
    game::PlayerOptions::SetTextSize(150);
    StepFrames(1);
    EXPECT_GT(captionHeight(), designed * 1.3f);
    for (const Screen s : {Screen{2400, 1080, {110, 0, 0, 0}}, Screen{1280, 720, {}}}) {
        ui->SetScreenSize(s.width, s.height);
        ui->SetSafeInsets(s.inset);
        const float slack = 3 * static_cast<float>(s.height) / 720;
        for (const std::string& code : game::Languages::Codes()) {
            ASSERT_TRUE(engine::i18n::Language::Set(code));
            for (int tab = 0; tab < game::PlayerOptionsPanel::kTabs; ++tab) {
                page.options->SelectTab(tab);
                StepFrames(1);
                ui->Rebuild();
                SCOPED_TRACE(code + " " + std::to_string(s.width) + " tab " + std::to_string(tab));
                int texts = 0;
                for (engine::ui::Text* t : world.FindObjectsOfType<engine::ui::Text>()) {
                    if (t->GetText().empty() || !t->gameObject().ActiveInHierarchy()) continue;
                    const auto& box = t->gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect();
                    const engine::render::UiRect d = t->DrawnRect();
                    if (d.width <= 0) continue;
                    ++texts;
                    const std::string where = "\"" + t->GetText() + "\" (" + t->gameObject().Name() + ")";
                    EXPECT_GE(d.x, box.x - slack) << where;
                    EXPECT_LE(d.x + d.width, box.x + box.width + slack) << where;
                    EXPECT_GE(d.y, box.y - slack) << where;
                    EXPECT_LE(d.y + d.height, box.y + box.height + slack) << where;
                }
                EXPECT_GT(texts, 10);
            }
        }
    }
}

// The pedals drive while held, or latch at a tap: the button names the way they work now.
TEST_F(SettingsPageTest, ThePedalsButtonSwitchesBetweenHoldAndTap) {
    EXPECT_EQ(Caption("Pedals Switch"), "HOLD");
    struct Case {
        int stored;
        const char* caption;
    };
    for (const Case c : {Case{1, "TAP"}, Case{0, "HOLD"}}) {
        Press("Pedals Switch");
        EXPECT_EQ(Prefs::GetInt("optPedalToggle"), c.stored);
        EXPECT_EQ(Caption("Pedals Switch"), c.caption);
        EXPECT_EQ(ControlSettings::Shared().pedalToggle, c.stored == 1);
    }
}

TEST_F(SettingsPageTest, TheVolumeToggleSwapsItsPictureAndSetsTheMasterVolume) {
    auto* picture = page.settings->soundBtn.Get();
    ASSERT_NE(picture, nullptr);
    ASSERT_FLOAT_EQ(audio->MasterVolume(), 1);
    Press("Volume Button");
    EXPECT_EQ(picture->GetSprite(), page.settings->soundOff) << "the first press mutes";
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);
    Press("Volume Button");
    EXPECT_EQ(picture->GetSprite(), page.settings->soundOn);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1);
}

TEST_F(SettingsPageTest, TheSchemeButtonsChooseHowTheCarIsDriven) {
    struct Case {
        const char* button;
        int stored, controlType;
        bool wheel;
    };
    // The two touch schemes share one control type and differ only in TouchWheel(), which is why
    // the table holds both values.
    for (const Case c : {Case{"Scheme TOUCH WHEEL", 3, ControlSettings::kMobile, true},
                         Case{"Scheme GAMEPAD", 1, ControlSettings::kGamepad, false},
                         Case{"Scheme TOUCH BUTTONS", 2, ControlSettings::kMobile, false},
                         Case{"Scheme KEYBOARD", 0, ControlSettings::kKeyboard, false}}) {
        SCOPED_TRACE(c.button);
        Press(c.button);
        EXPECT_EQ(Prefs::GetInt("optControlScheme"), c.stored);
        EXPECT_EQ(ControlSettings::Shared().controlType, c.controlType);
        EXPECT_EQ(ControlSettings::Shared().TouchWheel(), c.wheel);
        // The chosen scheme is marked by the blue face on its button.
        EXPECT_EQ(ButtonNamed(c.button)->gameObject().GetComponent<engine::ui::Image>()->GetSprite(),
                  game::Theme::ButtonFace(game::ButtonColor::Blue));
    }
}

TEST_F(SettingsPageTest, TheGhostButtonGoesThroughSameCarBestOfAllAndOff) {
    EXPECT_EQ(Caption("Ghost Switch"), "CAR");  // the best run with the car being driven, at first
    struct Case {
        int stored;
        const char* caption;
    };
    for (const Case c : {Case{2, "BEST"}, Case{0, "OFF"}, Case{1, "CAR"}}) {
        Press("Ghost Switch");
        EXPECT_EQ(Prefs::GetInt("optGhost"), c.stored);
        EXPECT_EQ(Caption("Ghost Switch"), c.caption);
    }
}

// The graphics setting under its own key: Auto at first, then the fixed ones, each lighter than the one
// before it in resolution, shadows and scenery detail; a stored value that makes no sense reads as Auto.
TEST_F(SettingsPageTest, TheGraphicsButtonGoesThroughHighMediumLowAndAuto) {
    EXPECT_EQ(Caption("Graphics Switch"), "AUTO");
    EXPECT_TRUE(game::ProfileOf(game::GraphicsQuality::Auto).adaptiveScale);
    struct Case {
        int stored;
        const char* caption;
    };
    game::GraphicsProfile heavier = game::ProfileOf(game::GraphicsQuality::High);
    for (const Case c : {Case{1, "HIGH"}, Case{2, "MEDIUM"}, Case{3, "LOW"}, Case{0, "AUTO"}}) {
        const int changes = game::PlayerOptions::GraphicsChanges();
        Press("Graphics Switch");
        EXPECT_EQ(Prefs::GetInt("optGraphics"), c.stored);
        EXPECT_EQ(Caption("Graphics Switch"), c.caption);
        EXPECT_EQ(game::PlayerOptions::GraphicsChanges(), changes + 1) << "the frame loop sees the change";
        const game::GraphicsProfile p = game::ProfileOf(static_cast<game::GraphicsQuality>(c.stored));
        if (c.stored < 2) continue;
        EXPECT_FALSE(p.adaptiveScale) << c.caption;
        EXPECT_LT(p.renderScale, heavier.renderScale) << c.caption;
        EXPECT_LT(p.shadowMapSize, heavier.shadowMapSize) << c.caption;
        EXPECT_LT(p.detailDistance, heavier.detailDistance) << c.caption;
        heavier = p;
    }
    Prefs::SetInt("optGraphics", 9);
    EXPECT_EQ(game::PlayerOptions::Graphics(), game::GraphicsQuality::Auto);
}

TEST_F(SettingsPageTest, AKeyIsReboundByPressingItAndEscapeCancelsWithoutBackingOut) {
    // The buttons are numbered action times two plus slot. Key 0 and Key 1 are the two slots of
    // Accelerate, Key 2 and Key 3 those of Reverse, and Key 9 is 4 * 2 + 1, the second slot of the
    // fifth action. A dash stands for an empty slot.
    EXPECT_EQ(Caption("Key 0"), "W");
    EXPECT_EQ(Caption("Key 1"), "UP");
    EXPECT_EQ(Caption("Key 9"), "-");
    Press("Key 0");
    // The awaited binding uses the same number as the button, and -1 when no key is awaited.
    EXPECT_EQ(page.options->AwaitedBinding(), 0);
    EXPECT_EQ(Caption("Key 0"), "?");
    EXPECT_NE(page.options->prompt->GetText().find("ACCELERATE"), std::string::npos);
    Tap(Key::I);
    EXPECT_EQ(page.options->AwaitedBinding(), -1);
    EXPECT_EQ(Caption("Key 0"), "I");
    EXPECT_EQ(Prefs::GetString("optKey.Accelerate.0"), "I");
    // The new key has to arrive in three places: the caption, the stored preference and the shared
    // settings that the car is driven by.
    EXPECT_EQ(ControlSettings::Shared().keys.Get(DriveAction::Accelerate, 0), Key::I);

    // A key of another action moves: S from reverse to the handbrake's second slot.
    Press("Key 9");
    Tap(Key::S);
    EXPECT_EQ(Caption("Key 9"), "S");
    // A key serves one action at a time, so giving S to Key 9 empties the slot it came from.
    EXPECT_EQ(Caption("Key 2"), "-");

    // Escape cancels, changes nothing, and the back key stays with the page meanwhile.
    Press("Key 4");
    world.input.QueueKeyTap(Key::Escape);
    world.Step(1.0 / 60);
    // Asked right after the frame that took the Escape: this is the moment when the same key press
    // could also close the page.
    EXPECT_FALSE(engine::platform::BackKey::Pressed(world));
    EXPECT_EQ(page.options->AwaitedBinding(), -1);
    EXPECT_EQ(Caption("Key 4"), "A");
    // A few frames pass before the next Escape, which must then reach the back key as usual.
    StepFrames(2);
    world.input.QueueKeyTap(Key::Escape);
    world.Step(1.0 / 60);
    EXPECT_TRUE(engine::platform::BackKey::Pressed(world)) << "released once the key was given up";

    // Backspace leaves the slot empty; reset brings every default back.
    Press("Key 1");
    Tap(Key::Backspace);
    EXPECT_EQ(Caption("Key 1"), "-");
    // An emptied slot holds Key::Unknown. Backspace acts as the command to clear and is not itself
    // bound.
    EXPECT_EQ(ControlSettings::Shared().keys.Get(DriveAction::Accelerate, 1), Key::Unknown);
    Press("Reset Keys Button");
    EXPECT_EQ(Caption("Key 0"), "W");
    EXPECT_EQ(Caption("Key 2"), "S");
    // Compares the whole table, which also covers the slots whose captions are not read here, such
    // as Key 9 with its borrowed S.
    EXPECT_EQ(ControlSettings::Shared().keys.keys, engine::vehicle::KeyBindings::Defaults().keys);
}

TEST_F(SettingsPageTest, HidingThePageWhileAKeyIsAwaitedGivesTheKeyUp) {
    Press("Key 3");
    page.page->SetActive(false);
    EXPECT_EQ(page.options->AwaitedBinding(), -1);
    Tap(Key::J);
    // Key 3 is the second slot of Reverse. It keeps its default, so the J pressed after the page
    // was hidden was not taken as the answer.
    EXPECT_EQ(ControlSettings::Shared().keys.Get(DriveAction::Reverse, 1), Key::Down);
}

// On every tab, what can be pressed lies inside the safe area, apart from the rest, and is at least
// 48 dp tall and wide: on a 20:9 phone with a cut-out, on the smallest landscape phones (360 dp tall)
// and on 16:9 and 21:9 windows whose display does not say its density.
TEST_F(SettingsPageTest, EveryControlFitsTheScreenApartFromTheOthersAndIsAFingerWide) {
    struct Screen {
        int width, height;
        float dpi;  // 0: unknown
        engine::ui::UiSystem::Insets inset;
        const char* picture;
    };
    const Screen screens[] = {{1280, 720, 0, {}, "settings_16x9"},
                              {2520, 1080, 0, {}, "settings_21x9"},
                              {2400, 1080, 420, {110, 0, 0, 0}, "settings_20x9"},
                              {1520, 720, 320, {60, 0, 0, 0}, "settings_small"}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.picture);
        ui->SetScreenSize(s.width, s.height);
        ui->SetSafeInsets(s.inset);
        const float finger = 48 * engine::ui::PixelsPerDp(s.dpi, static_cast<float>(s.height));
        std::set<Button*> shown;  // on one tab or another
        for (int tab = 0; tab < game::PlayerOptionsPanel::kTabs; ++tab) {
            SCOPED_TRACE(page.options->tabs[tab].card->Name());
            page.options->tabs[tab].button->Press();
            StepFrames(1);
            ui->Rebuild();
            const engine::render::UiRect safe = ui->SafeArea();
            std::vector<Button*> buttons;
            CollectButtons(*page.page, buttons);
            std::erase_if(buttons, [](Button* b) { return !b->gameObject().ActiveInHierarchy(); });
            shown.insert(buttons.begin(), buttons.end());
            for (size_t i = 0; i < buttons.size(); ++i) {
                const auto& r = buttons[i]->gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect();
                SCOPED_TRACE(buttons[i]->gameObject().Name());
                EXPECT_GE(r.x, safe.x);
                EXPECT_GE(r.y, safe.y);
                EXPECT_LE(r.x + r.width, safe.x + safe.width);
                EXPECT_LE(r.y + r.height, safe.y + safe.height);
                EXPECT_GE(std::min(r.width, r.height), finger) << r.width << "x" << r.height << " px";
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const auto& o = buttons[j]->gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect();
                    const bool apart =
                        r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y;
                    EXPECT_TRUE(apart) << "overlaps " << buttons[j]->gameObject().Name();
                }
            }
            if (const char* dir = std::getenv("SKYWAY_UI_SHOWCASE")) {
                const auto pic = engine::ui::testing::Composite(ui->DrawList(), s.width, s.height);
                EXPECT_TRUE(engine::ui::testing::SavePng(
                    pic, std::string(dir) + "/" + s.picture + "_" + std::to_string(tab) + ".png"));
            }
        }
        std::vector<Button*> all;
        CollectButtons(*page.page, all);
        EXPECT_GE(all.size(), 20u);
        EXPECT_EQ(shown.size(), all.size()) << "a control shown on no tab";
    }
}

// On a touch screen alone there are no keys to rebind: the CONTROLS tab keeps its schemes and says
// what the touch ones are, in every language and at the largest text size inside its box, where a
// keyboard's page has its key rows, reset and prompt.
TEST_F(SettingsPageTest, OnATouchScreenTheControlsTabOffersNoKeysAndSaysWhatTheTouchSchemesAre) {
    ASSERT_NE(ButtonNamed("Key 0"), nullptr) << "a computer's page has the keys";
    ASSERT_EQ(FindUnder(*page.page, "Touch Note"), nullptr);
    engine::platform::SetTouchOnly(true);
    world.Destroy(page.page);
    world.Build([&] { page = game::BuildSettingsPage(game::Widgets::MakeCanvas(world, "Phone Canvas")); });
    page.page->SetActive(true);
    Press("Controls Tab");
    for (const char* gone : {"Key 0", "Key 9", "Reset Keys Button"}) EXPECT_EQ(ButtonNamed(gone), nullptr) << gone;
    EXPECT_EQ(page.options->prompt.Get(), nullptr);
    EXPECT_EQ(ButtonNamed("Scheme TOUCH BUTTONS")->gameObject().GetComponent<engine::ui::Image>()->GetSprite(),
              game::Theme::ButtonFace(game::ButtonColor::Blue))
        << "a phone drives by touch until the player picks otherwise";
    Press("Scheme TOUCH WHEEL");
    EXPECT_TRUE(ControlSettings::Shared().TouchWheel());
    GameObject* note = FindUnder(*page.page, "Touch Note");
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->ActiveInHierarchy());
    auto* text = note->GetComponent<engine::ui::Text>();
    EXPECT_NE(text->GetText().find("TOUCH WHEEL"), std::string::npos);

    game::Languages::Install();
    game::PlayerOptions::SetTextSize(150);
    ui->SetScreenSize(2400, 1080);
    ui->SetSafeInsets({110, 0, 0, 0});
    for (const std::string& code : game::Languages::Codes()) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(engine::i18n::Language::Set(code));
        StepFrames(1);
        ui->Rebuild();
        const auto& box = note->GetComponent<engine::ui::RectTransform>()->WindowRect();
        const engine::render::UiRect d = text->DrawnRect();
        EXPECT_GT(d.width, 0);
        EXPECT_GE(d.x, box.x - 4);
        EXPECT_LE(d.x + d.width, box.x + box.width + 4);
        EXPECT_GE(d.y, box.y - 4);
        EXPECT_LE(d.y + d.height, box.y + box.height + 4);
    }
}

// One card at a time: a tab's button shows its own, Tab and Shift+Tab (or a pad's shoulder buttons)
// go round them (unless a key is being rebound: then Tab is that key), and the page opens on the
// first tab each time it is shown.
TEST_F(SettingsPageTest, TheTabsShowOneCardAtATimeAndTheTabKeyGoesRoundThem) {
    EXPECT_EQ(ShownCards(), "Sound Card");
    Press("Controls Tab");
    EXPECT_EQ(ShownCards(), "Controls Card");
    EXPECT_TRUE(FindUnder(page.options->tabs[1].button->gameObject(), "Mark")->ActiveInHierarchy());
    EXPECT_FALSE(FindUnder(page.options->tabs[0].button->gameObject(), "Mark")->ActiveInHierarchy());
    Tap(Key::Tab);
    EXPECT_EQ(ShownCards(), "Accessibility Card");
    Tap(Key::Tab);
    EXPECT_EQ(ShownCards(), "Sound Card");
    world.input.QueueKey(Key::LeftShift, true);
    Tap(Key::Tab);
    world.input.QueueKey(Key::LeftShift, false);
    EXPECT_EQ(ShownCards(), "Accessibility Card");
    // A pad's shoulder buttons do the same.
    for (const auto& [button, card] : {std::pair{engine::PadButton::RightShoulder, "Sound Card"},
                                       std::pair{engine::PadButton::LeftShoulder, "Accessibility Card"}}) {
        world.input.QueuePadButton(button, true);
        StepFrames(1);
        world.input.QueuePadButton(button, false);
        StepFrames(1);
        EXPECT_EQ(ShownCards(), card);
    }

    Press("Key 5");
    Tap(Key::Tab);
    EXPECT_EQ(ShownCards(), "Controls Card");
    EXPECT_EQ(Caption("Key 5"), "TAB");
    page.page->SetActive(false);
    page.page->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(ShownCards(), "Sound Card");
}

}  // namespace
