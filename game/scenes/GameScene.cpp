#include "game/scenes/MenuPromotion.h"
#include "engine/i18n/Message.h"
#include "game/scenes/GameScene.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/KeyNames.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/UIController.h"
#include "game/frontend/Widgets.h"
#include "game/level/AutoSwitchControls.h"
#include "game/level/CarAudio.h"
#include "game/level/CarHandler.h"
#include "game/level/CarModel.h"
#include "game/level/GameManager.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelHandler.h"
#include "game/level/LevelLook.h"
#include "game/level/PauseKey.h"
#include "game/level/PlayerScript.h"
#include "game/level/BestRuns.h"
#include "game/level/GhostCar.h"
#include "game/level/RunRecorder.h"
#include "game/state/CarChoice.h"
#include "game/scenes/CanyonEnvironment.h"
#include "game/scenes/CityEnvironment.h"
#include "game/scenes/LevelGridPages.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/HelpText.h"
#include "game/scenes/HideUnderPopups.h"
#include "game/scenes/LevelAutopilot.h"
#include "game/scenes/LevelBadge.h"
#include "game/scenes/LevelRunReport.h"
#include "game/scenes/PageKeys.h"
#include "game/scenes/HudContrast.h"
#include "game/scenes/RunHudLayout.h"
#include "game/scenes/SeaEnvironment.h"
#include "game/scenes/SteeringWheel.h"
#include "game/scenes/TouchPedals.h"
#include "game/frontend/PlayerOptions.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::ui::Anchor;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

namespace {

const Vec4 kDim{0.04f, 0.07f, 0.16f, 0.62f};  // behind popups and pages

// Every button of the level says it was pressed.
Button* Clicky(Button* button) {
    // The sound manager is looked up at each press, so a world without one simply stays silent.
    // The button is handed back so that callers can chain their own listener after this one.
    button->onClick.AddListener([&w = button->world()] {
        if (SoundManager* sound = SoundManager::Instance(w)) sound->PlaySound(0);
    });
    return button;
}

// The pad's triggers stay held pedals whatever the toggle: only automatic throttle changes what they do.
Message PadHint(const engine::vehicle::ControlSettings& settings) {
    if (settings.autoThrottle)
        return Tr("The car drives itself: left stick to steer, left trigger to brake, X for the handbrake");
    return Tr("Right trigger to drive, left stick to steer, X for the handbrake");
}

// "W/Up to drive, S/Down to reverse, ...": the player's own keys, and what the driving assists change.
Message KeyboardHint(const engine::vehicle::ControlSettings& settings) {
    const engine::vehicle::KeyBindings& keys = settings.keys;
    using engine::vehicle::DriveAction;
    auto names = [&keys](DriveAction a) {
        std::string out;
        for (int slot = 0; slot < engine::vehicle::KeyBindings::kSlots; ++slot) {
            const std::string_view n = engine::KeyName(keys.Get(a, slot));
            if (n.empty()) continue;
            if (!out.empty()) out += "/";
            out += n;
        }
        return out.empty() ? Tr("(no key)") : Message(out);
    };
    Message text =
        // TRANSLATORS: {drive}, {reverse}, {left}, {right} and {handbrake} are key names, such as "W/Up".
        Tr("{drive} to drive, {reverse} to reverse, {left} and {right} to steer, {handbrake} for the handbrake");
    if (settings.autoThrottle) {
        text =
            // TRANSLATORS: with automatic throttle on; the key names as in the hint without it.
            Tr("The car drives itself: {left} and {right} to steer, {reverse} to brake, {handbrake} for the handbrake");
    } else if (settings.pedalToggle) {
        // TRANSLATORS: with toggled pedals (a tap of a key holds it down until the next tap); key names as above.
        text = Tr("Tap {drive} to drive and again to stop, tap {reverse} to reverse, {left} and {right} to steer");
    }
    return text.Arg("drive", names(DriveAction::Accelerate))
        .Arg("reverse", names(DriveAction::Reverse))
        .Arg("left", names(DriveAction::SteerLeft))
        .Arg("right", names(DriveAction::SteerRight))
        .Arg("handbrake", names(DriveAction::Handbrake));
}

// A hidden full-screen page: a dimmed backdrop that catches every press, and a card in the middle
// with a header ribbon carrying `title`. Returns the page; `card` is the card's object.
GameObject* MakePage(GameObject* ui, const char* name, Message title, Vec2 cardSize, GameObject** card,
                     ButtonColor ribbon = ButtonColor::Blue) {
    GameObject* page = &Widgets::MakeRect(ui, name, Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    Widgets::MakeDim(page, "Dim", kDim);
    Image* panel = Widgets::MakePanel(page, "Card", Anchor::Center, {0, -10}, cardSize);
    *card = &panel->gameObject();
    Image* header = Widgets::MakeImage(*card, "Header", Anchor::Top, {0, 34}, {cardSize.x * 0.78f, 92},
                                       Theme::HeaderFace(), Theme::BaseColor(ribbon));
    Widgets::MakeLabel(&header->gameObject(), "Title", Anchor::Stretch, {0, 4}, {0, 0}, std::move(title),
                       Theme::Title(46));
    page->SetActive(false);
    return page;
}

// A button made on a page's card, by its name.
Button* CardButton(GameObject* card, std::string_view name) {
    engine::Transform* child = card->transform.Find(name);
    return child ? child->gameObject().GetComponent<Button>() : nullptr;
}

// A row of a result card: icon, caption on the left, value on the right. Returns the value's text.
Text* MakeFigure(GameObject* card, const char* name, float y, Icon icon, Message caption) {
    Image* row =
        Widgets::MakeImage(card, name, Anchor::Top, {0, y}, {520, 74}, Theme::DarkPanel(), Vec4(1, 1, 1, 0.35f));
    GameObject* r = &row->gameObject();
    Widgets::MakeIcon(r, "Icon", Anchor::Left, {44, 0}, {54, 54}, icon);
    auto captionStyle = Theme::Body(28, Vec4(1));
    captionStyle.bold = true;
    captionStyle.align = engine::ui::TextAlign::MiddleLeft;
    Widgets::MakeLabel(r, "Caption", Anchor::Left, {112, 0}, {220, 60}, std::move(caption), captionStyle);
    auto value = Theme::Title(40);
    value.align = engine::ui::TextAlign::MiddleRight;
    return Widgets::MakeLabel(r, "Value", Anchor::Right, {-36, 0}, {220, 60}, "0", value);
}

// Handles from BuildLevelUi to the code that wires up the scene. They are plain pointers that own
// nothing, and BuildLevelUi fills every one before returning.
struct LevelUi {
    GameObject* root = nullptr;
    Text* countDown = nullptr;
    GameObject* controls = nullptr;
    GameObject *complete = nullptr, *fail = nullptr, *pause = nullptr, *loading = nullptr;
    GameObject *retry = nullptr, *help = nullptr, *getDown = nullptr;
    Button *helpClose = nullptr, *retryButton = nullptr;
};

// The HUD: pause at the top left, the level's number, the view and more-games buttons at the right.
// Returns the level's label.
Text* BuildHud(GameObject* ui, GameManager* gm) {
    GameObject* hud = &Widgets::MakeRect(ui, "Hud", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    Clicky(Widgets::MakeButton(hud, "Pause Button", Anchor::TopLeft, {24, -24}, {96, 96}, "", ButtonColor::Blue,
                               Icon::Pause, true))
        ->onClick.AddListener(gm, &GameManager::PauseClicked);
    Image* badge = Widgets::MakeImage(hud, "Level Badge", Anchor::TopLeft, {136, -40}, {230, 64}, Theme::DarkPanel());
    auto badgeStyle = Theme::Title(32);
    // With its number from the start: the scene is drawn once before any of its components' frames.
    Text* levelLabel = Widgets::MakeLabel(&badge->gameObject(), "Level Label", Anchor::Stretch, {0, 0}, {0, 0},
                                          LevelBadge::Caption(LevelSelection::levelNumber), badgeStyle);
    Clicky(Widgets::MakeButton(hud, "Camera Button", Anchor::TopRight, {-24, -24}, {96, 96}, "", ButtonColor::Purple,
                               Icon::Car, true))
        ->onClick.AddListener(gm, &GameManager::ChangeCamera);
    Clicky(Widgets::MakeButton(hud, "More Games Button", Anchor::TopRight, {-136, -32}, {220, 80}, Tr("MORE GAMES"),
                               ButtonColor::Yellow))
        ->onClick.AddListener(gm, &GameManager::MoreGamesClicked);
    RunHudLayout::Build(hud);
    return levelLabel;
}

// The get-down counter: its first child is the text the level writes.
void BuildGetDownPanel(LevelUi& u) {
    Image* getDown =
        Widgets::MakeImage(u.root, "Get Down Panel", Anchor::Top, {0, -112}, {380, 64}, Theme::DarkPanel());
    u.getDown = &getDown->gameObject();
    Widgets::MakeLabel(u.getDown, "Get Down Count", Anchor::Stretch, {0, 0}, {0, 0}, "", Theme::Title(32));
    u.getDown->SetActive(false);  // a get-down level shows it
}

// The driving controls, shown at "GO": the touch pedals with steering buttons or a wheel in the
// touch schemes, a hint naming the player's keys or the pad otherwise.
void BuildControls(LevelUi& u, bool autopilot) {
    u.controls = &Widgets::MakeRect(u.root, "Controls", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    const auto& controlSettings = engine::vehicle::ControlSettings::Shared();
    const bool touch = controlSettings.controlType == engine::vehicle::ControlSettings::kMobile;
    GameObject* pedals = &Widgets::MakeRect(u.controls, "Touch Pedals", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    auto* touchPedals = pedals->AddComponent<TouchPedals>();
    touchPedals->controls = pedals->AddComponent<engine::vehicle::OnScreenControls>();
    if (controlSettings.TouchWheel()) {
        SteeringWheel::Build(pedals, touchPedals->controls.Get(), Anchor::BottomLeft, {40, 40});
    } else {
        touchPedals->left = Widgets::MakeButton(pedals, "Left", Anchor::BottomLeft, {40, 50}, {140, 140}, "",
                                                ButtonColor::Blue, Icon::ArrowLeft, true);
        touchPedals->right = Widgets::MakeButton(pedals, "Right", Anchor::BottomLeft, {210, 50}, {140, 140}, "",
                                                 ButtonColor::Blue, Icon::ArrowRight, true);
    }
    touchPedals->brake = Widgets::MakeButton(pedals, "Brake", Anchor::BottomRight, {-220, 50}, {160, 120}, Tr("BRAKE"),
                                             ButtonColor::Red);
    touchPedals->gas =
        Widgets::MakeButton(pedals, "Gas", Anchor::BottomRight, {-40, 50}, {160, 160}, Tr("GAS"), ButtonColor::Green);
    pedals->SetActive(touch && !autopilot);
    const bool pad = controlSettings.controlType == engine::vehicle::ControlSettings::kGamepad;
    const Message hint = autopilot ? Tr("The autopilot is driving")
                         : touch   ? Message()
                         : pad     ? PadHint(controlSettings)
                                   : KeyboardHint(controlSettings);
    // One line in the strip under the speedometer (shrunk to fit, never wrapped up over the road),
    // hidden while a popup covers it.
    auto hintStyle = Theme::Body(22, Vec4(1, 1, 1, 0.92f));
    hintStyle.shadowOffset = {0, -2};
    hintStyle.wrap = false;
    hintStyle.bestFit = true;
    Text* hintLabel = Widgets::MakeLabel(u.controls, "Hint", Anchor::Bottom, {0, 20}, {900, 34}, hint, hintStyle);
    u.controls->AddComponent<HideUnderPopups>()->target = &hintLabel->gameObject();
}

// The countdown: its label's parent is the panel that slides in and out.
void BuildCountDown(LevelUi& u) {
    Image* panel =
        Widgets::MakePanel(u.root, "CountDown Panel", Anchor::Center, {0, 170}, {250, 190}, Theme::DarkPanel());
    auto countStyle = Theme::Title(130);
    countStyle.color = Theme::BaseColor(ButtonColor::Yellow);
    u.countDown =
        Widgets::MakeLabel(&panel->gameObject(), "CountDown", Anchor::Stretch, {0, 0}, {0, 0}, "3", countStyle);
}

engine::ui::TextStyle PopupBody() {
    auto body = Theme::Body(28);
    body.wrap = true;
    return body;
}

// The help popup of level 1 (the game stands still until it is closed), and the retry prompt after a
// crash into a solid obstacle.
void BuildHelpAndRetry(LevelUi& u, GameManager* gm) {
    GameObject* card = nullptr;
    u.help = MakePage(u.root, "Help Popup", Tr("HOW TO PLAY"), {700, 440}, &card);
    // The instructions are the one long text of a level: at a larger text size the card grows with
    // them, so they keep the size asked for (a wider card also keeps the lines fewer).
    constexpr engine::Vec2 kHelpGrowth{240, 160};
    card->GetComponent<engine::ui::RectTransform>()->growWithText = kHelpGrowth;
    if (engine::Transform* header = card->transform.Find("Header"))
        header->gameObject().GetComponent<engine::ui::RectTransform>()->growWithText = {kHelpGrowth.x * 0.78f, 0};
    Text* helpText = Widgets::MakeLabel(card, "Help Text", Anchor::Center, {0, 30}, {600, 200},
                                        HelpText::For(engine::vehicle::ControlSettings::Shared()), PopupBody());
    helpText->gameObject().AddComponent<HelpText>();
    helpText->gameObject().GetComponent<engine::ui::RectTransform>()->growWithText = kHelpGrowth;
    u.helpClose = Clicky(Widgets::MakeButton(card, "Got It Button", Anchor::Bottom, {0, 40}, {280, 90}, Tr("GOT IT"),
                                             ButtonColor::Green, Icon::Check));
    u.helpClose->onClick.AddListener(gm, &GameManager::HideHelpPopup);
    PageKeys::On(u.help, u.helpClose, u.helpClose);

    u.retry = MakePage(u.root, "Retry Prompt", Tr("CRASHED!"), {560, 330}, &card, ButtonColor::Red);
    Widgets::MakeLabel(card, "Retry Text", Anchor::Center, {0, 30}, {480, 80}, Tr("Back to the start?"), PopupBody());
    u.retryButton = Clicky(Widgets::MakeButton(card, "Try Again Button", Anchor::Bottom, {0, 40}, {300, 90},
                                               Tr("TRY AGAIN"), ButtonColor::Orange, Icon::Retry));
    u.retryButton->onClick.AddListener(gm, &GameManager::CarReset);
    PageKeys::On(u.retry, u.retryButton, u.retryButton);
}

void BuildPausePage(LevelUi& u, GameManager* gm) {
    GameObject* card = nullptr;
    u.pause = MakePage(u.root, "Pause Page", Tr("PAUSED"), {560, 470}, &card);
    Clicky(Widgets::MakeButton(card, "Resume Button", Anchor::Top, {0, -110}, {360, 90}, Tr("RESUME"),
                               ButtonColor::Green, Icon::Play))
        ->onClick.AddListener(gm, &GameManager::ResumeClicked);
    Clicky(Widgets::MakeButton(card, "Retry Button", Anchor::Top, {0, -218}, {360, 90}, Tr("RETRY"),
                               ButtonColor::Orange, Icon::Retry))
        ->onClick.AddListener(gm, &GameManager::RetryClicked);
    Clicky(Widgets::MakeButton(card, "Home Button", Anchor::Top, {0, -326}, {360, 90}, Tr("HOME"), ButtonColor::Blue,
                               Icon::Home))
        ->onClick.AddListener(gm, &GameManager::HomeClicked);
    PageKeys::On(u.pause, CardButton(card, "Resume Button"), CardButton(card, "Resume Button"));
}

// What both result pages show: the reward, the stars, the coins, and the overall coins in a badge.
template <class Page>
void BuildResultFigures(Page* page, GameObject* pageObj, GameObject* card) {
    page->levelScoreText = MakeFigure(card, "Reward Row", -120, Icon::Coin, Tr("REWARD"));
    page->starsCollectedText = MakeFigure(card, "Stars Row", -206, Icon::StarFilled, Tr("STARS"));
    page->totalScoreText = MakeFigure(card, "Coins Row", -292, Icon::Coin, Tr("COINS"));
    // The stars show as pictures: their count stays in the row's (hidden) value text.
    GameObject* starsValue = &page->starsCollectedText->gameObject();
    starsValue->SetActive(false);
    RunHudLayout::AddResult(pageObj, card, &starsValue->transform.Parent()->gameObject(), -378);
    Image* b = Widgets::MakeImage(pageObj, "Coin Badge", Anchor::TopRight, {-24, -136}, {230, 70}, Theme::DarkPanel());
    Widgets::MakeIcon(&b->gameObject(), "Icon", Anchor::Left, {38, 0}, {50, 50}, Icon::Coin);
    auto style = Theme::Title(34);
    style.align = engine::ui::TextAlign::MiddleRight;
    page->overallScoreText =
        Widgets::MakeLabel(&b->gameObject(), "Overall", Anchor::Right, {-24, 0}, {140, 60}, "0", style);
}

// The two result pages, each with its way on.
void BuildResultPages(LevelUi& u, GameManager* gm) {
    GameObject* card = nullptr;
    u.complete = MakePage(u.root, "Level Complete Page", Tr("LEVEL COMPLETE!"), {680, 610}, &card, ButtonColor::Green);
    auto* lc = u.complete->AddComponent<LevelComplete>();
    BuildResultFigures(lc, u.complete, card);
    Clicky(Widgets::MakeButton(card, "Home Button", Anchor::Bottom, {-200, 36}, {170, 90}, "", ButtonColor::Blue,
                               Icon::Home))
        ->onClick.AddListener(gm, &GameManager::HomeClicked);
    Clicky(Widgets::MakeButton(card, "Retry Button", Anchor::Bottom, {-30, 36}, {150, 90}, "", ButtonColor::Orange,
                               Icon::Retry))
        ->onClick.AddListener(gm, &GameManager::RetryClicked);
    Clicky(Widgets::MakeButton(card, "Next Button", Anchor::Bottom, {170, 36}, {230, 90}, Tr("NEXT"),
                               ButtonColor::Green, Icon::ArrowRight))
        ->onClick.AddListener(lc, &LevelComplete::NextClick);
    PageKeys::On(u.complete, CardButton(card, "Next Button"), CardButton(card, "Home Button"));

    u.fail = MakePage(u.root, "Level Fail Page", Tr("LEVEL FAILED"), {680, 610}, &card, ButtonColor::Red);
    auto* lf = u.fail->AddComponent<LevelFail>();
    BuildResultFigures(lf, u.fail, card);
    Clicky(Widgets::MakeButton(card, "Home Button", Anchor::Bottom, {-130, 36}, {200, 90}, Tr("HOME"),
                               ButtonColor::Blue, Icon::Home))
        ->onClick.AddListener(gm, &GameManager::HomeClicked);
    Clicky(Widgets::MakeButton(card, "Retry Button", Anchor::Bottom, {130, 36}, {240, 90}, Tr("RETRY"),
                               ButtonColor::Orange, Icon::Retry))
        ->onClick.AddListener(lf, &LevelFail::RetryClick);
    PageKeys::On(u.fail, CardButton(card, "Retry Button"), CardButton(card, "Home Button"));
    MenuPromotion::AddResultLinks(u.fail);
}

// The loading page, over everything: it loads the next scene when its bar is full.
void BuildLoadingPage(LevelUi& u) {
    u.loading = &Widgets::MakeRect(u.root, "Loading Page", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    Widgets::MakeBackdrop(u.loading, "Backdrop", nullptr, engine::ui::ShapeArt::Hex(0x1B3F8F));
    auto logo = Theme::Title(84);
    Widgets::MakeLabel(u.loading, "Logo", Anchor::Center, {0, 110}, {1000, 110}, "SKYWAY STUNTS", logo);
    auto* loading = u.loading->AddComponent<LoadingAnimation>();
    loading->nextSceneName = "Menu";
    loading->LoadingText = Widgets::MakeLabel(u.loading, "Loading Label", Anchor::Center, {0, -40}, {400, 50},
                                              Tr("Loading"), Theme::Title(36));
    loading->loadingBar =
        Widgets::MakeBar(u.loading, "Loading Bar", Anchor::Center, {0, -110}, {640, 40}, 0, ButtonColor::Yellow);
    u.loading->SetActive(false);
}

// The in-level UI, drawn in child order: the HUD, the driving controls, the countdown, then the
// popups and pages over them, the loading page last.
LevelUi BuildLevelUi(engine::World& world, GameManager* gm, bool autopilot) {
    LevelUi u;
    u.root = Widgets::MakeCanvas(world, "Game UI");
    Text* levelLabel = BuildHud(u.root, gm);
    BuildGetDownPanel(u);
    BuildControls(u, autopilot);
    BuildCountDown(u);
    BuildHelpAndRetry(u, gm);
    BuildPausePage(u, gm);
    BuildResultPages(u, gm);
    BuildLoadingPage(u);
    // The level's number in the badge, once the run knows it.
    levelLabel->gameObject().AddComponent<LevelBadge>()->label = levelLabel;
    // The HUD, the get-down counter and the driving controls follow the high-contrast option.
    auto* contrast = u.root->AddComponent<HudContrast>();
    if (engine::Transform* hud = u.root->transform.Find("Hud")) contrast->roots.emplace_back(&hud->gameObject());
    contrast->roots.emplace_back(u.getDown);
    contrast->roots.emplace_back(u.controls);
    return u;
}

// The run's recording, on the car (after its rules, so each step's controls are known).
void AddRecorder(GameObject& car, PlayerScript& player, int index, const engine::vehicle::CarTuning& tuning,
                 const GameContent& content, const GameSetup& setup) {
    if (!setup.recordRuns && !setup.replay) return;
    auto* recorder = car.AddComponent<RunRecorder>();
    recorder->header.car = index;
    recorder->header.tuningHash = TuningHash(tuning);
    recorder->header.gameVersion = setup.gameVersion;
    recorder->header.level = LevelSelection::levelNumber;
    recorder->header.levelHash = content.LevelHash(LevelSelection::levelNumber);
    recorder->status = [] {
        RunRecorder::Status s;
        GameManager* gm = GameManager::_instance();
        if (!gm) return s;
        // A get-down level completes by its checker showing the page, without the finish flag.
        const bool completePage = gm->levelCompletePage && gm->levelCompletePage->ActiveSelf();
        if (gm->isLevelComplete || completePage) s.outcome = RunRecording::Outcome::Complete;
        else if (gm->isLevelFail) s.outcome = RunRecording::Outcome::Fail;
        s.stars = PlayerScript::instance ? PlayerScript::instance->starCollected : 0;
        s.started = gm->goTime >= 0;
        return s;
    };
    engine::Ref<PlayerScript> rules(&player);
    recorder->resetCar = [rules] {
        if (rules) rules->StartFromStartPos();
    };
    recorder->resets = [rules] { return rules ? rules->resets : 0; };
    recorder->recordFile = setup.recordFile;
    recorder->replay = setup.replay;
    recorder->replayFile = setup.replayFile;
    // A replay only shows a run again; the runs played are the ones that may be kept.
    recorder->onFinished = [keep = !setup.replay](const RunRecording& run) {
        GameManager* gm = GameManager::_instance();
        if (gm && run.outcome != RunRecording::Outcome::Running) gm->KeepRecordedTime(run.runMillis / 1000.0);
        if (keep) BestRuns::Consider(run);
    };
}

// The car index the run drives: the one the run controller activated.
int DrivenCar() {
    GameManager* gm = GameManager::_instance();
    if (gm && gm->myCar && CarHandler::instance) {
        const auto& cars = CarHandler::instance->cars;
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i].Get() == gm->myCar.Get()) return static_cast<int>(i);
    }
    return CarChoice::vehicleIndex;
}

// The run the ghost drives: --ghost's file when given (of this level), else the best run the
// settings ask for. A file that cannot be raced is one log line; the level then runs without a ghost.
std::shared_ptr<const RunRecording> ChooseGhost(const GameContent& content, const std::string& ghostFile) {
    const int level = LevelSelection::levelNumber;
    if (!ghostFile.empty()) {
        std::string why;
        auto run = RunRecording::Read(ghostFile, why);
        if (run && run->level != level)
            why = "a run of level " + std::to_string(run->level) + ", not of level " + std::to_string(level);
        else if (run && !content.Fits(*run, why)) run.reset();
        if (run && why.empty()) {
            engine::log::Get("Scene").info("racing the ghost of {}", ghostFile);
            return std::make_shared<const RunRecording>(std::move(*run));
        }
        engine::log::Get("Scene").warn("ghost {} refused: {}", ghostFile, why);
        return nullptr;
    }
    const auto best = [&](int car) {
        const auto& entry = content.cars.cars[car];
        return entry ? BestRuns::Best(level, car, content.LevelHash(level), TuningHash(entry->tuning)) : std::nullopt;
    };
    std::optional<RunRecording> run;
    switch (PlayerOptions::Ghost()) {
        case GhostChoice::Off: break;
        case GhostChoice::SameCar:
            if (DrivenCar() < content.CarCount()) run = best(DrivenCar());
            break;
        case GhostChoice::BestOfAll:
            for (int car = 0; car < content.CarCount(); ++car)
                if (auto r = best(car); r && (!run || BestRuns::Better(*r, *run))) run = std::move(r);
            break;
    }
    if (!run) return nullptr;
    engine::log::Get("Scene").info("racing the ghost of the best run of level {} with car {}", level, run->car);
    return std::make_shared<const RunRecording>(std::move(*run));
}

void AddGhost(engine::World& world, const GameContent& content, const GameSetup& setup) {
    if (setup.replay) return;
    auto* ghost = world.CreateObject("Ghost Car")->AddComponent<GhostCar>();
    const std::string file = setup.ghostFile;
    ghost->choose = [&content, file] { return ChooseGhost(content, file); };
    ghost->dress = [&content](GameObject& body, int car) {
        if (car < 0 || car >= content.CarCount() || !content.cars.cars[car]) return;
        const CarEntry& entry = *content.cars.cars[car];
        const auto& t = entry.tuning;
        // The wheels where a car standing at rest has them.
        const float drop = t.suspensionRestLength - 9.81f / (4.0f * t.suspensionStiffness);
        for (int i = 0; i < engine::vehicle::CarController::kWheelCount; ++i) {
            GameObject* wheel = body.world().CreateObject(engine::vehicle::CarController::kWheelNames[i], &body);
            wheel->transform.SetLocalPosition({i % 2 == 0 ? -t.wheelHalfTrack : t.wheelHalfTrack,
                                               t.wheelConnectionY - drop, i < 2 ? t.frontAxleZ : t.rearAxleZ});
        }
        CarModel::Build(body.world(), body, entry.look, entry.tuning);
    };
}

}  // namespace

void BuildGameScene(engine::World& world, const std::string& sceneName, const GameSetup& setup) {
    const GameContent& content = GameContent::Get(setup.contentDir);
    // The world around the track: the chosen level's own setting, else the scene's.
    std::string setting = sceneName != kGameScene2 ? "sea" : "canyon";
    const int chosen = LevelSelection::levelNumber;
    if (chosen >= 1 && chosen <= content.LevelCount() && !content.levelList.levels[chosen - 1].setting.empty())
        setting = content.levelList.levels[chosen - 1].setting;
    if (setting == "city") CityEnvironment::Build(world, content.environments.city);
    else if (setting == "canyon") CanyonEnvironment::Build(world, content.environments.canyon);
    else SeaEnvironment::Build(world, content.environments.sea);

    world.CreateObject("Best Stars")->AddComponent<BestStarsRecorder>();
    GameObject* soundObj = world.CreateObject("Sound Manager");
    soundObj->AddComponent<SoundManager>()->UseGameClips();

    // The run controller first, so the UI's buttons can be wired to it; its fields are set below and
    // read when the build ends.
    auto* gm = world.CreateObject("Game Manager")->AddComponent<GameManager>();
    if (AutoSwitchControls::Wanted(engine::vehicle::ControlSettings::Shared()))
        world.CreateObject("Auto Switch Controls")->AddComponent<AutoSwitchControls>()->rccSettings =
            &engine::vehicle::ControlSettings::Shared();
    LevelUi ui = BuildLevelUi(world, gm, setup.autopilot);
    world.CreateObject("Pause Key")->AddComponent<PauseKey>();
    world.CreateObject("UI Controller")->AddComponent<UIController>()->getDownTxtObj = ui.getDown;

    // The follow camera moves the rig behind the car; the view button moves the level camera within it
    // (its local pose), so the top view stays over the car as it drives.
    GameObject* rig = world.CreateObject("Camera Rig");
    // The comfort settings keep the chase view steady through landings and crashes.
    rig->AddComponent<engine::vehicle::FollowCamera>()->shakeScale = PlayerOptions::ShakesCamera() ? 1.0f : 0.0f;
    GameObject* camObj = world.CreateObject("Main Camera", rig);
    camObj->AddComponent<engine::render::Camera>();

    // A golden burst where a star was picked up.
    GameObject* starEffect = world.CreateObject("Star Effect");
    auto* sparkle = starEffect->AddComponent<engine::render::ParticleEmitter>();
    sparkle->burstCount = 40;
    sparkle->coneAngle = 80;
    sparkle->speed = {3, 7};
    sparkle->lifetime = {0.5f, 0.9f};
    sparkle->colors = {{1.0f, 0.86f, 0.2f, 1}, {1.0f, 0.97f, 0.6f, 1}, {1.0f, 0.7f, 0.1f, 1}};
    starEffect->SetActive(false);

    auto* lh = world.CreateObject("Levels")->AddComponent<LevelHandler>();
    lh->mainCam = camObj;
    lh->starCollectEffect = starEffect;
    const LevelBuildOptions options{
        .parent = &lh->gameObject(), .carCam = rig, .decorate = LevelLook::Decorator(world)};
    for (int n = 1; n <= content.LevelCount(); ++n) {
        const auto& level = content.levels[n - 1];
        GameObject* root = nullptr;
        if (level && content.SceneOf(n) == sceneName) {
            root = LevelFile::Build(world, *level, options);
        } else {
            // Another scene's level, or a refused one: an empty root keeps level n at n-1.
            root = world.CreateObject("Level " + std::to_string(n) + " (not in " + sceneName + ")", &lh->gameObject());
            root->SetActive(false);
        }
        lh->levels.emplace_back(root);
    }

    auto* ch = world.CreateObject("Cars")->AddComponent<CarHandler>();
    for (int i = 0; i < content.CarCount(); ++i) {
        const auto& entry = content.cars.cars[i];
        if (!entry) {
            ch->cars.emplace_back();  // a refused car keeps its slot, so the others keep their indices
            continue;
        }
        // Parked out of sight; the run places the chosen one on the level's start.
        GameObject* car = engine::vehicle::CarController::CreateCar(world, entry->tuning, Vec3(20.0f * i, -400, 0),
                                                                    engine::Quat(1, 0, 0, 0), entry->name);
        CarModel::Build(world, *car, entry->look, entry->tuning);
        auto* player = car->AddComponent<PlayerScript>();
        car->AddComponent<CarAudio>();
        AddRecorder(*car, *player, i, entry->tuning, content, setup);
        car->SetActive(false);
        ch->cars.emplace_back(car);
    }

    gm->GameUi = ui.root;
    gm->countDownText = ui.countDown;
    gm->controlls = ui.controls;
    gm->levelCompletePage = ui.complete;
    gm->levelFailpage = ui.fail;
    gm->pausePage = ui.pause;
    gm->loadingPage = ui.loading;
    gm->getDownVehicleUI = ui.getDown;
    gm->levelScore = content.levelList.levelScore;
    gm->retryPage = ui.retry;
    gm->helpPopup = ui.help;

    AddGhost(world, content, setup);
    world.CreateObject("Run Report")->AddComponent<LevelRunReport>();
    if (setup.autopilot || setup.replay) {
        auto* pilot = world.CreateObject("Autopilot")->AddComponent<LevelAutopilot>();
        pilot->helpCloseButton = ui.helpClose;
        // A replay drives the car itself, and puts it back on the start where the recording did.
        pilot->drive = !setup.replay;
        if (!setup.replay) pilot->retryButton = ui.retryButton;
    }
}

}  // namespace game
