/*
 * Builds a complete in-level scene in code and gives tests short ways to drive it and look into
 * it. Register keeps the setup in setup_ and registers the scenes; the build itself runs when a
 * scene is loaded and reads setup_ at that moment. Load then steps one frame, after which the
 * accessors can be used, as they go through the static instances and the objects that the build
 * made. The order is therefore SetUp, Register, Load, then the accessors. SetUp also swaps the
 * preference store for one in memory, which TearDown takes away again.
 */
#include "GameSceneFixture.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/UIController.h"
#include "game/level/CarHandler.h"
#include "game/level/GameManager.h"
#include "game/level/IntroCamAnim.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelHandler.h"
#include "game/level/PlayerScript.h"
#include "game/scenes/GameSystems.h"

namespace testing_support {

using engine::GameObject;
using engine::Vec3;

// The literal leaves its outer brace open so that `extra` can follow as more members; it needs the
// form "key": value, without a comma at either end. The deck is 1 high and centred at y 9.5, so
// its top is at 10, and its 200 m centred at z 90 run from -10 to 190. The fail volume's top is at
// y 4, 6 m below the deck, out of reach of a car still on it.
std::string SimpleLevelJson(const std::string& extra) {
    std::string json = R"({
      "start": {"position": [0, 10.6, 0]},
      "pieces": [{"name": "Deck", "shape": "box", "material": "asphalt", "size": [12, 1, 200], "position": [0, 9.5, 90]}],
      "triggers": [{"name": "Finish", "tag": "Finish", "size": [12, 3, 2], "position": [0, 11.5, 150]},
                   {"name": "Fail Volume", "tag": "Fail", "size": [300, 4, 400], "position": [0, 2, 90]}],
      "drivingLine": [{"x": 0, "y": 10, "z": 0}, {"x": 0, "y": 10, "z": 160, "speed": 0}])";
    if (!extra.empty()) json += ", " + extra;
    return json + "}";
}

void GameSceneFixture::SetUp() {
    // Set before the game systems and the first component exist, so what they read or write
    // through the current store stays in memory and starts empty in this test.
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    game::AddGameSystems(world, {.audioDevice = false});
    // The selected car outlives every scene, and so every test: start each from car 0.
    world.CreateObject("Car Choice")->AddComponent<game::CarSelection>()->vehicleIndex = 0;
}

void GameSceneFixture::TearDown() {
    // The base teardown goes first, so code that runs during it still finds a current store.
    WorldFixture::TearDown();
    engine::store::PreferenceStore::SetCurrent(nullptr);
}

game::LevelDesc GameSceneFixture::ParseLevel(const std::string& json, const std::string& name) {
    // Malformed text throws from the JSON parser before LevelFile sees it; `name` goes only to
    // LevelFile.
    return game::LevelFile::Parse(nlohmann::json::parse(json), name);
}

void GameSceneFixture::Register(const GameSceneSetup& setup) {
    setup_ = setup;
    // The scenes read setup_ when they are built, so a later call only changes what the next load builds.
    if (world.HasScene("InGame1")) return;
    // Captures the fixture, not a copy of the setup, so a reload picks up the setup_ of that
    // moment. The same function serves both game scenes.
    auto build = [this](engine::World& w) {
        // Goes up with each load of either game scene, which lets a test tell a rebuilt scene from
        // one that stayed.
        ++builds_;
        auto text = [&](const char* name, GameObject* parent) {
            GameObject* o = w.CreateObject(name, parent);
            return o->AddComponent<engine::ui::Text>();
        };
        // Pages are inactive from the moment they are made, before their components are added.
        auto page = [&](const char* name, GameObject* parent) {
            GameObject* o = w.CreateObject(name, parent);
            o->SetActive(false);
            return o;
        };

        // Silent clips, 2 for music and 6 for effects, so effect indexes run from 0 to 5. Each is
        // an object of its own, which is how EffectsPlaying tells them apart though their samples
        // are equal.
        GameObject* soundObj = w.CreateObject("Sound Manager");
        auto* sound = soundObj->AddComponent<game::SoundManager>();
        for (int i = 0; i < 2; ++i)
            sound->bgSoundClips.push_back(std::make_shared<engine::audio::AudioClip>(
                "music " + std::to_string(i), std::vector<float>(44100 * 2, 0.0f)));
        for (int i = 0; i < 6; ++i)
            sound->otherSoundsClips.push_back(std::make_shared<engine::audio::AudioClip>(
                "effect " + std::to_string(i), std::vector<float>(44100, 0.0f)));

        GameObject* ui = w.CreateObject("Game UI");
        GameObject* panel = w.CreateObject("CountDown Panel", ui);
        auto* label = text("CountDown", panel);
        GameObject* controls = w.CreateObject("Controls", ui);
        GameObject* complete = page("Level Complete", ui);
        auto* lc = complete->AddComponent<game::LevelComplete>();
        lc->levelScoreText = text("Reward", complete);
        lc->starsCollectedText = text("Stars", complete);
        lc->totalScoreText = text("Total", complete);
        lc->overallScoreText = text("Overall", complete);
        GameObject* fail = page("Level Fail", ui);
        auto* lf = fail->AddComponent<game::LevelFail>();
        lf->levelScoreText = text("Reward", fail);
        lf->starsCollectedText = text("Stars", fail);
        lf->totalScoreText = text("Total", fail);
        lf->overallScoreText = text("Overall", fail);
        GameObject* pause = page("Pause", ui);
        GameObject* loading = page("Loading", ui);
        auto* loadingAnim = loading->AddComponent<game::LoadingAnimation>();
        // Has to match a scene name registered below.
        loadingAnim->nextSceneName = "Menu";
        loadingAnim->LoadingText = text("Loading Label", loading);
        loadingAnim->loadingBar = w.CreateObject("Loading Bar", loading)->AddComponent<engine::ui::Image>();
        GameObject* retry = page("Retry Prompt", ui);
        GameObject* help = page("Help", ui);
        GameObject* getDown = w.CreateObject("Get Down Panel", ui);
        text("Get Down Count", getDown);
        w.CreateObject("UI Controller")->AddComponent<game::UIController>()->getDownTxtObj = getDown;

        // Made before the levels and the run's wiring because the level handler and
        // LevelFile::Build both take this object.
        GameObject* camObj = w.CreateObject("Main Camera");
        camObj->AddComponent<engine::render::Camera>();
        camObj->AddComponent<engine::vehicle::FollowCamera>();

        GameObject* starEffect = w.CreateObject("Star Effect");
        starEffect->SetActive(false);

        auto* lh = w.CreateObject("Levels")->AddComponent<game::LevelHandler>();
        lh->mainCam = camObj;
        lh->starCollectEffect = starEffect;
        // Roots are appended in setup order, which puts level n at index n-1; an empty list leaves
        // the handler without levels.
        for (const game::LevelDesc& level : setup_.levels) {
            GameObject* root =
                game::LevelFile::Build(w, level, {.parent = &lh->gameObject(), .carCam = camObj, .decorate = {}});
            if (setup_.disableIntros)
                if (auto* intro = root->GetComponent<game::IntroCamAnim>()) intro->SetEnabled(false);
            lh->levels.emplace_back(root);
        }

        auto* ch = w.CreateObject("Cars")->AddComponent<game::CarHandler>();
        for (size_t i = 0; i < setup_.cars.size(); ++i) {
            // Cars are parked 50 m below the origin and 10 m apart along z, so they don't overlap:
            // car 0 at z 0, car 1 at -10, car 2 at -20. They stay inactive until something picks
            // one.
            GameObject* carObj =
                engine::vehicle::CarController::CreateCar(w, setup_.cars[i], Vec3(0, -50, 0) - Vec3(0, 0, 10.0f * i),
                                                          engine::Quat(1, 0, 0, 0), "Car " + std::to_string(i));
            carObj->AddComponent<game::PlayerScript>();
            carObj->SetActive(false);
            ch->cars.emplace_back(carObj);
        }

        // Comes last because the pages, label and panels wired into it must exist first.
        auto* gm = w.CreateObject("Game Manager")->AddComponent<game::GameManager>();
        gm->GameUi = ui;
        gm->countDownText = label;
        gm->controlls = controls;
        gm->levelCompletePage = complete;
        gm->levelFailpage = fail;
        gm->pausePage = pause;
        gm->loadingPage = loading;
        gm->getDownVehicleUI = getDown;
        gm->isTesting = setup_.isTesting;
        gm->myCurrentLevelNumber = setup_.myCurrentLevelNumber;
        gm->myCurrentCarNumber = setup_.myCurrentCarNumber;
        gm->levelScore = setup_.levelScore;
        gm->retryPage = retry;
        gm->helpPopup = help;
    };
    // The four names are registered together, which is why the check for "InGame1" above is enough
    // to cover them. "Start" is empty, and "Menu" holds one object to recognise it by.
    world.RegisterScene("Start", 0, [](engine::World&) {});
    world.RegisterScene("Menu", 1, [](engine::World& w) { w.CreateObject("Menu Page"); });
    world.RegisterScene("InGame1", 2, build);
    world.RegisterScene("InGame2", 3, build);
}

void GameSceneFixture::Load(const std::string& scene) {
    // A failed load returns from this function before the step, but the calling test goes on
    // unless it checks for a fatal failure.
    ASSERT_TRUE(world.LoadSceneNow(scene));
    world.Step(kFrame);
}

void GameSceneFixture::StepGameSeconds(double seconds, double dt) {
    // The small slack absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
    // without it would cost an eleventh frame. The loop counts game time, so at time scale 0.5 it
    // takes twice as many frames, and at 0 it would not end.
    const double end = world.time.Now() + seconds - 1e-9;
    while (world.time.Now() < end) world.Step(dt);
}

game::GameManager& GameSceneFixture::gm() const {
    game::GameManager* g = game::GameManager::_instance();
    // ASSERT needs a function returning void, so a missing controller is reported with EXPECT.
    // Call this only with a game scene loaded.
    EXPECT_NE(g, nullptr);
    return *g;
}

game::PlayerScript& GameSceneFixture::player() const {
    EXPECT_TRUE(game::PlayerScript::instance.IsValid());
    return *game::PlayerScript::instance.Get();
}

game::SoundManager& GameSceneFixture::sound() const { return *game::SoundManager::Instance(world); }

// The car the controller holds for the run, looked up anew on each call, not simply the first of
// setup_.cars.
GameObject& GameSceneFixture::car() const { return *gm().myCar.Get(); }

// Skips empty slots and inactive roots, so a same-named object in a level that is not being played
// is not returned. Gives null when no active root has the name.
GameObject* GameSceneFixture::LevelObject(const char* name) const {
    for (auto& root : game::LevelHandler::instance->levels)
        if (root && root->ActiveSelf())
            if (engine::Transform* t = root->transform.Find(name)) return &t->gameObject();
    return nullptr;
}

int GameSceneFixture::EffectsPlaying(int clip) const {
    int n = 0;
    for (auto* src : world.FindObjectsOfType<engine::audio::AudioSource>())
        if (src->isPlaying() && src->Clip() == sound().otherSoundsClips[clip]) ++n;
    return n;
}

std::string GameSceneFixture::Text(const engine::Ref<engine::ui::Text>& text) const {
    // The marker keeps an unset reference apart from a label whose text is empty.
    return text ? text->GetText() : std::string("<none>");
}

}  // namespace testing_support
