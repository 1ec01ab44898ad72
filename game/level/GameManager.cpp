#include "game/level/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/SteerAssist.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/SoundManager.h"
#include "game/level/CarHandler.h"
#include "game/level/LevelData.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHandler.h"
#include "game/level/PlayerScript.h"
#include "game/state/CarChoice.h"
#include "game/ads/AdScript.h"
#include "game/frontend/CommonButtonsController.h"

namespace game {

using engine::GameObject;
using engine::Vec3;
namespace tween = engine::tween;

namespace {

spdlog::logger& Log() { return engine::log::Get("Scene"); }

// A level number the scene can play: `number` when its root exists, else `fallback`.
bool Playable(int number) {
    LevelHandler* lh = LevelHandler::instance.Get();
    // The range is tested before the list is indexed: with 10 levels, 0 and 11 fail without
    // touching it. An empty slot within the range also counts as not playable.
    return lh && number >= 1 && number <= static_cast<int>(lh->levels.size()) && lh->levels[number - 1];
}

}  // namespace

GameManager::GameManager() {
    // The names must match the strings given to Invoke: SetCarsAndLevels, EnableControlls and
    // DisableCountDownText are scheduled by name in this class, and EnableCountDownObjs by the
    // intro.
    RegisterMethod("SetCarsAndLevels", [this] { SetCarsAndLevels(); });
    RegisterMethod("EnableCountDownObjs", [this] { EnableCountDownObjs(); });
    RegisterMethod("EnableControlls", [this] { EnableControlls(); });
    RegisterMethod("DisableCountDownText", [this] { DisableCountDownText(); });
    RegisterMethod("StopCar", [this] { StopCar(); });
    RegisterMethod("HideHelpPopup", [this] { HideHelpPopup(); });
    RegisterMethod("ChangeCamera", [this] { ChangeCamera(); });
    RegisterMethod("CarReset", [this] { CarReset(); });
    RegisterMethod("PauseClicked", [this] { PauseClicked(); });
    RegisterMethod("ResumeClicked", [this] { ResumeClicked(); });
    RegisterMethod("RetryClicked", [this] { RetryClicked(); });
    RegisterMethod("HomeClicked", [this] { HomeClicked(); });
    RegisterMethod("MoreGamesClicked", [this] { MoreGamesClicked(); });
}

GameObject* GameManager::CountDownPanel() const {
    // The panel is found through its text, so without a text, or with a text that has no parent,
    // there is none and callers must test for null.
    if (!countDownText) return nullptr;
    engine::Transform* parent = countDownText->transform().Parent();
    return parent ? &parent->gameObject() : nullptr;
}

void GameManager::Awake() {
    if (GameUi && !GameUi->ActiveInHierarchy()) {
        GameUi->SetActive(true);
        engine::render::RenderSettings::Of(world()).fog = true;
    }
    Instance = this;
    if (countDownText) countDownText->gameObject().SetActive(false);
    if (GameObject* panel = CountDownPanel()) panel->SetActive(false);
    // SetCarsAndLevels later copies the active state of the controls to the car, so hiding them
    // here is what keeps the car waiting.
    DisableControlls();
    cameFromInGame = true;
    // Coming through the menu overrides the scene's test set-up, so the player's own choice of
    // level and car counts.
    if (cameFromStarting) isTesting = false;
    Invoke("SetCarsAndLevels", 0.1f);
}

void GameManager::Start() {
    engine::render::RenderSettings::Of(world()).fog = true;

    // A level number the scene cannot play (nothing chose one, or a stale choice beyond this scene's
    // list) would index past the level list and the rewards: play level 1 and say so. A scene started
    // on its own with the test set-up plays its test level instead.
    if (LevelHandler::instance && !Playable(LevelSelection::levelNumber)) {
        const int count = static_cast<int>(LevelHandler::instance->levels.size());
        // With testing on and a test number of 3 that exists, this gives 3; in other cases it
        // gives 1, whose existence is checked only in SetCarsAndLevels.
        const int fallback = isTesting && Playable(myCurrentLevelNumber) ? myCurrentLevelNumber : 1;
        Log().warn("level {} is not playable in scene '{}' ({} levels); playing level {}", LevelSelection::levelNumber,
                   world().ActiveSceneName(), count, fallback);
        // Stored back so that the ad report, the help test below and SetCarsAndLevels work from
        // the same number.
        LevelSelection::levelNumber = fallback;
    }

    if (SoundManager* sound = SoundManager::Instance(world())) sound->PlayBgSound(1);
    if (AdScript::_instance) AdScript::_instance->RunActions(AdScript::myPage::inGame, LevelSelection::levelNumber);
    if (LevelSelection::levelNumber == 1) ShowHelpPopup();
}

void GameManager::SetCarsAndLevels() {
    LevelHandler* lh = LevelHandler::instance.Get();
    CarHandler* ch = CarHandler::instance.Get();
    if (!lh || !ch) {
        Log().error("game scene '{}' has no level or car catalogue; nothing to play", world().ActiveSceneName());
        return;
    }

    int level = isTesting ? myCurrentLevelNumber : LevelSelection::levelNumber;
    if (!Playable(level)) {
        Log().warn("level {} is not in this scene's list of {} levels; playing level 1", level, lh->levels.size());
        level = 1;
    }
    if (!Playable(level)) {
        Log().error("game scene '{}' has no playable level 1", world().ActiveSceneName());
        return;
    }
    if (isTesting)
        for (auto& root : lh->levels)
            if (root) root->SetActive(false);
    lh->levels[level - 1]->SetActive(true);

    int car = 0;
    if (isTesting) car = myCurrentCarNumber - 1;
    else car = CarChoice::vehicleIndex;
    if (car < 0 || car >= static_cast<int>(ch->cars.size()) || !ch->cars[car]) {
        Log().warn("car {} is not in this scene's list of {} cars; driving car 0", car, ch->cars.size());
        car = 0;
    }
    if (ch->cars.empty() || !ch->cars[car]) {
        Log().error("game scene '{}' has no car 0", world().ActiveSceneName());
        return;
    }
    myCar = ch->cars[car];

    rccCam = world().FindObjectOfType<engine::vehicle::FollowCamera>();
    myCar->SetActive(true);
    if (LevelData* data = LevelData::_instance.Get(); data && data->startPos)
        myCar->transform.SetPositionAndRotation(data->startPos->transform.Position(),
                                                data->startPos->transform.Rotation());
    // The steering assist (when the player turns it on) keeps to the level's driving line, which runs
    // along the middle of its decks.
    if (const auto* line = lh->levels[level - 1]->GetComponent<LevelDrivingLine>()) {
        auto* assist = myCar->GetComponent<engine::vehicle::SteerAssist>();
        if (!assist) assist = myCar->AddComponent<engine::vehicle::SteerAssist>();
        assist->line = line->line;
    }
    // The car waits for "GO" (or the controls of a level without intro).
    SetCarControllable(controlls && controlls->ActiveSelf());
    if (rccCam) rccCam->SetTarget(myCar.Get());
    if (lh->mainCam) {
        camInitPos = lh->mainCam->transform.LocalPosition();
        camInitRotation = lh->mainCam->transform.LocalEulerAngles();
    }
    lh->SetCamFov();
}

engine::Sequence GameManager::CountDown() {
    co_await engine::WaitSeconds{1.1f};
    --countDown;
    if (countDown > 0) {
        if (countDownText) countDownText->SetText(std::to_string(countDown));
        StartCountDown();
    } else {
        if (countDownText) countDownText->SetText(engine::i18n::Tr("GO"));
        goTime = world().time.Now();
        Invoke("EnableControlls", 1.0f);
    }
}

void GameManager::EnableCountDownObjs() {
    if (LevelData* data = LevelData::_instance.Get(); data && data->levelTarget) data->levelTarget->SetActive(false);
    GameObject* panel = CountDownPanel();
    if (panel) panel->SetActive(true);
    if (countDownText) countDownText->gameObject().SetActive(true);
    // The panel slides in from x = -2000 to its own place, and EnableControlls later sends it on
    // to 2000.
    if (panel) tween::MoveFromAxis(*panel, tween::Axis::X, -2000, {.duration = 0.5f});
    if (countDownText)
        tween::ScaleFrom(countDownText->gameObject(), tween::AxisValues{.x = 10.0f, .y = 10.0f}, {.duration = 0.5f});
}

void GameManager::EnableControlls() {
    if (GameObject* panel = CountDownPanel()) tween::MoveToAxis(*panel, tween::Axis::X, 2000, {.duration = 0.5f});
    Invoke("DisableCountDownText", 1.0f);
    if (controlls) controlls->SetActive(true);
    SetCarControllable(true);
    if (goTime < 0) goTime = world().time.Now();  // a run that skipped the countdown starts here
}

float GameManager::RunSeconds() const {
    if (goTime < 0) return 0;
    const double end = endTime >= 0 ? endTime : world().time.Now();
    return static_cast<float>(std::max(0.0, end - goTime));
}

void GameManager::EndRun() {
    if (endTime < 0) endTime = world().time.Now();
}

void GameManager::KeepRecordedTime(double seconds) {
    if (goTime >= 0) endTime = goTime + seconds;
}

void GameManager::DisableCountDownText() {
    if (countDownText) countDownText->gameObject().SetActive(false);
    if (GameObject* panel = CountDownPanel()) panel->SetActive(false);
}

void GameManager::DisableControlls() {
    if (controlls) controlls->SetActive(false);
    SetCarControllable(false);
}

void GameManager::SetCarControllable(bool on) const {
    // Awake can get here through DisableControlls before a car has been chosen; there is then
    // nothing to lock.
    if (!myCar) return;
    if (auto* car = myCar->GetComponent<engine::vehicle::CarController>()) car->controllable = on;
}

void GameManager::ShowHelpPopup() {
    if (helpPopup) helpPopup->SetActive(true);
    // When Start opens the popup, the pending SetCarsAndLevels waits as well, so level and car are
    // set up only after HideHelpPopup.
    world().SetTimeScale(0);
}

void GameManager::HideHelpPopup() {
    if (helpPopup) helpPopup->SetActive(false);
    world().SetTimeScale(1);
}

void GameManager::TimeScale(float timevalue) { world().SetTimeScale(timevalue); }

void GameManager::ChangeCamera() {
    // The type starts at 0, so the first press gives 1 (top view) and the second wraps 2 back to
    // 0.
    if (++type >= 2) type = 0;
    if (type == 0) DefaultView();
    else if (type == 1) TopView();
}

void GameManager::DefaultView() {
    LevelHandler* lh = LevelHandler::instance.Get();
    if (!lh || !lh->mainCam) return;
    const engine::tween::TweenParams params{
        .duration = 1, .ease = engine::tween::Ease::easeInQuad, .space = engine::Space::Self};
    tween::MoveTo(*lh->mainCam, camInitPos, params);
    tween::RotateTo(*lh->mainCam, camInitRotation, params);
}

void GameManager::TopView() {
    LevelHandler* lh = LevelHandler::instance.Get();
    if (!lh || !lh->mainCam) return;
    const engine::tween::TweenParams params{
        .duration = 1, .ease = engine::tween::Ease::easeInQuad, .space = engine::Space::Self};
    // The pose is in the space of the camera's parent, so the view keeps its place relative to
    // that parent.
    tween::MoveTo(*lh->mainCam, Vec3(0, 12, -3), params);
    tween::RotateTo(*lh->mainCam, Vec3(50, 0, 0), params);
}

void GameManager::StopCar() {
    if (!myCar) return;
    // A kinematic body no longer answers to forces, so the car stops whatever its controllable
    // flag says. Nothing in this class turns it back.
    if (auto* body = myCar->GetComponent<engine::physics::Rigidbody>()) body->SetKinematic(true);
}

void GameManager::CarReset() {
    if (PlayerScript::instance) PlayerScript::instance->StartFromStartPos();
}

void GameManager::ReleasePedals() const {
    if (!myCar) return;
    if (auto* car = myCar->GetComponent<engine::vehicle::CarController>()) car->Controls().ReleasePedals();
}

void GameManager::PauseClicked() {
    ReleasePedals();  // a latched pedal must not drive on after the pause
    if (pausePage) pausePage->SetActive(true);
    world().SetTimeScale(0);
}

void GameManager::ResumeClicked() {
    world().SetTimeScale(1);
    if (pausePage) pausePage->SetActive(false);
}

void GameManager::SetLoadingNextScene(const std::string& name) const {
    if (!loadingPage) return;
    if (auto* loading = loadingPage->GetComponent<LoadingAnimation>()) loading->nextSceneName = name;
}

void GameManager::RetryClicked() {
    // Retry may come from the pause page, which left the scale at 0; game time has to run again
    // for the scene change.
    world().SetTimeScale(1);
    if (loadingPage) loadingPage->SetActive(true);
    // Naming the active scene makes the loading page load it again. The level number is static, so
    // it outlives the reload.
    SetLoadingNextScene(world().ActiveSceneName());
}

void GameManager::HomeClicked() {
    world().SetTimeScale(1);
    // No scene name is set, unlike in RetryClicked, so the loading page goes to the one it already
    // holds.
    if (loadingPage) loadingPage->SetActive(true);
}

void GameManager::MoreGamesClicked() {
    if (CommonButtonsController::instance) CommonButtonsController::instance->MoreGames_Click();
}

}  // namespace game
