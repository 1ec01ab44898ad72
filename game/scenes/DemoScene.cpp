#include "game/scenes/DemoScene.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "game/frontend/GameClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureGen.h"
#include "game/frontend/Widgets.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/level/RunRecorder.h"
#include "game/scenes/RunOutcome.h"
#include "game/scenes/DemoHud.h"
#include "game/scenes/DemoTrack.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/SteeringWheel.h"
#include "game/scenes/TouchPedals.h"

namespace game {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
namespace render = engine::render;
namespace ui = engine::ui;

namespace {

// Deterministic scatter, so every run shows the same valley.
float Hash(int i, int salt) {
    // Mixes index and salt in unsigned arithmetic, where overflow simply wraps. The low 24 bits
    // are divided by their largest value, so the result runs from 0 to 1 with both ends possible.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Scenery only: a ground plane and 90 trees, all under one parent. The ground and the tree roots
// share the height -0.5, so a change to one needs the other.
void BuildValley(engine::World& world) {
    GameObject* valley = world.CreateObject("Valley");
    auto grass = render::Material::Make(
        {1, 1, 1, 1}, render::TextureGen::Noise(256, {0.42f, 0.72f, 0.26f, 1}, {0.55f, 0.82f, 0.32f, 1}, 7, 6, 4));
    grass->mainTextureScale = {40, 40};
    grass->specular = 0;
    GameObject* ground = world.CreateObject("Ground", valley);
    ground->transform.SetPosition({0, -0.5f, 140});
    // Flat and lowest of all, it shades nothing: casting would only fill the whole shadow map.
    ground->AddComponent<render::MeshRenderer>(render::Mesh::Plane(1400, 1400, 8), grass)->castShadows = false;

    auto trunk = render::Material::Make({0.45f, 0.30f, 0.18f, 1});
    auto leaves = render::Material::Make({0.20f, 0.62f, 0.28f, 1});
    leaves->specular = 0.1f;
    // One trunk mesh, one crown mesh and two materials serve all the trees; changing a material
    // later would recolour every tree.
    auto trunkMesh = render::Mesh::Cylinder(0.35f, 3.0f, 10);
    auto crownMesh = render::Mesh::Sphere(2.2f, 14, 10);
    for (int i = 0; i < 90; ++i) {
        // Trees on both sides of the track, none under it.
        const float side = Hash(i, 1) < 0.5f ? -1.0f : 1.0f;
        // Trees stand 22 to 162 from the middle line. The largest crown has a radius of 2.2 times
        // 1.7, about 3.7, so even the nearest leaves stay some 18 away from it.
        const float x = side * (22 + Hash(i, 2) * 140);
        const float z = -60 + Hash(i, 3) * 420;
        const float scale = 0.8f + Hash(i, 4) * 0.9f;
        GameObject* tree = world.CreateObject("Tree", valley);
        tree->transform.SetPosition({x, -0.5f, z});
        // Scaling the root scales the trunk, the crown and their offsets together, so the parts
        // keep fitting at each size from 0.8 to 1.7.
        tree->transform.SetLocalScale(Vec3(scale));
        GameObject* t = world.CreateObject("Trunk", tree);
        // Half the trunk's height of 3, which puts its foot on the root. The crown's centre at 4.2
        // with radius 2.2 reaches down to 2.0, so it overlaps the trunk's top and leaves no gap.
        t->transform.SetLocalPosition({0, 1.5f, 0});
        t->AddComponent<render::MeshRenderer>(trunkMesh, trunk);
        GameObject* c = world.CreateObject("Crown", tree);
        c->transform.SetLocalPosition({0, 4.2f, 0});
        c->AddComponent<render::MeshRenderer>(crownMesh, leaves);
    }
}

// Pedals and steering buttons (or the wheel) for the touch schemes, each held by its own finger.
GameObject* BuildPedals(GameObject* canvas) {
    GameObject* driving =
        &game::Widgets::MakeRect(canvas, "DrivingControls", ui::Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    auto* pedals = driving->AddComponent<TouchPedals>();
    pedals->controls = driving->AddComponent<engine::vehicle::OnScreenControls>();
    // The wheel is given the same OnScreenControls as the pedals. In that case left and right stay
    // unset, while brake and gas exist in both layouts.
    if (engine::vehicle::ControlSettings::Shared().TouchWheel()) {
        SteeringWheel::Build(driving, pedals->controls.Get(), ui::Anchor::BottomLeft, {40, 50}, 230);
    } else {
        pedals->left = game::Widgets::MakeButton(driving, "Left", ui::Anchor::BottomLeft, {40, 70}, {130, 130}, "",
                                                 game::ButtonColor::Blue, game::Icon::ArrowLeft, true);
        pedals->right = game::Widgets::MakeButton(driving, "Right", ui::Anchor::BottomLeft, {200, 70}, {130, 130}, "",
                                                  game::ButtonColor::Blue, game::Icon::ArrowRight, true);
    }
    pedals->brake = game::Widgets::MakeButton(driving, "Brake", ui::Anchor::BottomRight, {-210, 70}, {150, 110},
                                              "BRAKE", game::ButtonColor::Red);
    pedals->gas = game::Widgets::MakeButton(driving, "Gas", ui::Anchor::BottomRight, {-40, 70}, {150, 150}, "GAS",
                                            game::ButtonColor::Green);
    return driving;
}

}  // namespace

void BuildDemoScene(engine::World& world, const GameSetup& setup) {
    if (setup.level || setup.car)
        engine::log::Get("Scene").warn("the test track has one car and no levels: --level and --car are ignored");
    auto& look = render::RenderSettings::Of(world);
    look.fog = true;
    look.fogColor = {0.74f, 0.86f, 0.98f, 1};
    look.fogMode = render::FogMode::Linear;
    look.fogStartDistance = 60;
    look.fogEndDistance = 420;

    BuildValley(world);
    game::DemoTrackOptions options;
    options.autopilot = setup.autopilot;
    game::DemoTrack track = game::BuildDemoTrack(world, options);

    // Confetti from both sides of the finish deck, a little ahead of the line, fired when the
    // celebration object is shown; the chase camera behind the car sees it rise.
    GameObject* celebration = world.CreateObject("Celebration", track.finish);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* cannon = world.CreateObject("Confetti", celebration);
        cannon->transform.SetLocalPosition({side * 5.0f, -1.0f, 8.0f});
        cannon->transform.SetLocalEulerAngles({0, 0, -side * 20.0f});  // leaning over the deck
        auto* emitter = cannon->AddComponent<render::ParticleEmitter>();
        emitter->burstCount = 90;
        emitter->seed = side < 0 ? 11u : 23u;
    }
    celebration->SetActive(false);

    // Made once per run: a reload of the scene should not synthesise the tunes again.
    static const engine::audio::ClipLibrary clips = GameClips::MakeAll();
    GameObject* music = world.CreateObject("Music");
    auto* tune = music->AddComponent<engine::audio::AudioSource>();
    tune->SetClip(clips.Get("gameTune"));
    tune->SetLoop(true);
    tune->SetVolume(0.7f);
    tune->Play();
    auto* effects = world.CreateObject("Effects")->AddComponent<engine::audio::AudioSource>();

    GameObject* canvas = game::Widgets::MakeCanvas(world, "HudCanvas");
    ui::Image* panel = game::Widgets::MakePanel(canvas, "SpeedPanel", ui::Anchor::TopLeft, {24, -24}, {300, 112},
                                                game::Theme::DarkPanel());
    game::Widgets::MakeLabel(&panel->gameObject(), "Title", ui::Anchor::Top, {0, -12}, {280, 34}, "TEST TRACK",
                             game::Theme::Body(22, {0.75f, 0.85f, 1, 1}));
    ui::Text* speed = game::Widgets::MakeLabel(&panel->gameObject(), "Speed", ui::Anchor::Bottom, {0, 14}, {280, 56},
                                               "0 km/h", game::Theme::Title(40));
    ui::Text* status =
        game::Widgets::MakeLabel(canvas, "Status", ui::Anchor::Top, {0, -150}, {900, 90}, "", game::Theme::Title(64));
    ui::Button* restart = game::Widgets::MakeButton(canvas, "Restart", ui::Anchor::TopRight, {-24, -24}, {220, 80},
                                                    "RESTART", game::ButtonColor::Orange, game::Icon::Retry);
    const bool touch =
        engine::vehicle::ControlSettings::Shared().controlType == engine::vehicle::ControlSettings::kMobile;
    const char* help = setup.autopilot ? "The autopilot is driving"
                       : touch         ? "Hold GAS to drive, steer with the wheel or the arrows"
                                       : "Arrows or WASD to drive, Space to brake, R to restart";
    game::Widgets::MakeLabel(canvas, "Help", ui::Anchor::Bottom, {0, 18}, {1000, 36}, help,
                             game::Theme::Body(22, {1, 1, 1, 0.9f}));

    BuildPedals(canvas)->SetActive(touch && !setup.autopilot);

    auto* hud = world.CreateObject("DemoHud")->AddComponent<DemoHud>();
    hud->car = track.car->GetComponent<engine::vehicle::CarController>();
    hud->outcome = track.car->GetComponent<game::RunOutcome>();
    hud->autopilot = track.car->GetComponent<engine::vehicle::Autopilot>();
    hud->speedLabel = speed;
    hud->statusLabel = status;
    hud->celebration = celebration;
    hud->effects = effects;
    hud->finishClip = clips.Get("finish");
    hud->failClip = clips.Get("fail");
    hud->startPosition = track.startPosition;
    hud->startRotation = track.startRotation;
    restart->onClick.AddListener(hud, &DemoHud::Restart);

    // The run's recording: level 0, the test track's own car.
    if (!setup.recordRuns && !setup.replay) return;
    auto* recorder = track.car->AddComponent<RunRecorder>();
    recorder->header.level = 0;
    recorder->header.levelHash = HashBytes(kTestTrackScene);
    recorder->header.tuningHash = TuningHash(hud->car->tuning);
    recorder->header.gameVersion = setup.gameVersion;
    engine::Ref<RunOutcome> outcome = hud->outcome.Get();
    recorder->status = [outcome] {
        RunRecorder::Status s;
        s.started = true;
        if (outcome && outcome->IsComplete()) s.outcome = RunRecording::Outcome::Complete;
        else if (outcome && outcome->IsFail()) s.outcome = RunRecording::Outcome::Fail;
        return s;
    };
    recorder->recordFile = setup.recordFile;
    recorder->replay = setup.replay;
    recorder->replayFile = setup.replayFile;
}

}  // namespace game
