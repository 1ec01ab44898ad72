// The ambient scenery actors on the manual clock: the helicopter, birds on their paths and their two
// flight modes, the distance switch of large scenery, scrolling textures, turning signs, hidden
// markers and the touch-controls switch, with the missing references each may meet.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/ActorModels.h"
#include "game/level/AutoSwitchControls.h"
#include "game/level/BirdsController.h"
#include "game/level/BirdsPathContainer.h"
#include "game/level/GameManager.h"
#include "game/level/HelicopterController.h"
#include "game/level/MaterialOffSet.h"
#include "game/level/MeshDisabler.h"
#include "game/level/MoveDummy.h"
#include "game/level/TerrainLOD.h"
#include "game/scenes/GameSystems.h"

namespace testing_support {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;
using engine::render::MeshRenderer;
using game::BirdsController;
using game::BirdsPathContainer;

// A world with the game's systems, for actors tried on their own.
class ActorWorld : public WorldFixture {
protected:
    // These tests load no game scene, so the systems the actors rely on are added by hand, without
    // opening an audio device.
    void SetUp() override {
        game::GameSystemsOptions options;
        options.audioDevice = false;
        game::AddGameSystems(world, options);
    }
    // Returns the renderer so that a test can later read whether an actor switched it off. The
    // material is left null, since these tests look at the enabled flag and not at colours.
    MeshRenderer* Drawn(GameObject* o) {
        return o->AddComponent<MeshRenderer>(engine::render::Mesh::Box(Vec3(1)), nullptr);
    }
    // The tag is set along with the camera component, so that code looking up the main camera by
    // tag can find it.
    GameObject* Camera(Vec3 at) {
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::render::Camera>();
        cam->transform.SetPosition(at);
        return cam;
    }
    // A path of waypoints under a container, each a trigger volume tagged "birdpath" with a marker.
    BirdsPathContainer* Path(const std::vector<Vec3>& points, GameObject* parent = nullptr, float volume = 6) {
        GameObject* path = world.CreateObject("Bird Path", parent);
        for (size_t i = 0; i < points.size(); ++i) {
            // Positions are set in world space, so a path created under a bird still has its
            // waypoints exactly at the given points.
            GameObject* w = world.CreateObject("Waypoint " + std::to_string(i + 1), path);
            w->SetTag("birdpath");
            w->transform.SetPosition(points[i]);
            auto* box = w->AddComponent<engine::physics::BoxCollider>();
            // The volume is the full edge length: the default 6 reaches 3 units from the waypoint
            // along each axis.
            box->size = Vec3(volume);
            box->isTrigger = true;
            Drawn(w);
        }
        // The container is added last, when its waypoint children already exist with their
        // markers. An empty point list gives a container with nothing under it.
        return path->AddComponent<BirdsPathContainer>();
    }
    // The body and the box let waypoint triggers notice the bird. With an edge of 0.8 it touches a
    // default waypoint once the centres are within 3.4 units on each axis, as long as neither is
    // turned, so a bird need not reach the exact point.
    GameObject* Bird(Vec3 at) {
        GameObject* bird = world.CreateObject("Bird");
        bird->transform.SetPosition(at);
        bird->AddComponent<engine::physics::Rigidbody>()->sensedOnly = true;
        bird->AddComponent<engine::physics::BoxCollider>()->size = Vec3(0.8f);
        return bird;
    }
};

// --- helicopter ----------------------------------------------------------------------------------

class HelicopterTest : public GameSceneFixture {
protected:
    // The helicopter comes from the level data of level 2, so these tests also cover how the scene
    // builder creates it.
    void SetUp() override {
        GameSceneFixture::SetUp();
        game::LevelSelection::levelNumber = 2;  // no help popup
        GameSceneSetup s;
        s.levels = {ParseLevel(SimpleLevelJson()), ParseLevel(SimpleLevelJson(R"("actors": {"helicopter": {}})"))};
        Register(s);
    }
};

TEST_F(HelicopterTest, HoversTenUnitsAlongEachWorldAxisFromTheCarWithoutTurning) {
    Load();
    StepGameSeconds(0.2);
    ASSERT_TRUE(gm().myCar);
    GameObject* heli = LevelObject("Helicopter");
    ASSERT_NE(heli, nullptr);
    // An odd heading is given on purpose: a helicopter that turned to face the car or copied its
    // rotation would lose these 30 degrees.
    const Quat turned = engine::math::FromEuler({0, 30, 0});
    heli->transform.SetRotation(turned);
    // The car moves (it settles on the deck, then is put elsewhere): the helicopter keeps its place.
    for (Vec3 at : {Vec3(0, 10.6f, 20), Vec3(-3, 10.6f, 80), Vec3(2, 10.6f, 140)}) {
        car().transform.SetPosition(at);
        for (int i = 0; i < 10; ++i) {
            world.Step(kFrame);
            // The expected place is computed after the step from the car's current position,
            // because physics may move the car in that same frame. A car at (2, 10.6, 140) puts
            // the helicopter at (12, 20.6, 150). A follower lagging one frame behind would fail
            // right after the car is moved.
            const Vec3 expected = car().transform.Position() + Vec3(10, 10, 10);
            ASSERT_NEAR(glm::length(heli->transform.Position() - expected), 0, 1e-3f);
        }
    }
    // The dot product of two unit rotations is 1 when they are the same.
    EXPECT_NEAR(glm::dot(heli->transform.Rotation(), turned), 1, 1e-5f) << "never turned";
}

TEST_F(ActorWorld, AHelicopterWithoutARunControllerStaysPut) {
    LogCapture log;
    GameObject* heli = world.CreateObject("Helicopter");
    heli->transform.SetPosition({5, 20, 5});
    // Following is switched on explicitly, so it is the absent run controller that keeps the
    // helicopter in place.
    heli->AddComponent<game::HelicopterController>()->followPlayer = true;
    StepFrames(30);
    // Exact equality is meant: the position must not be written at all, not merely stay close.
    EXPECT_EQ(heli->transform.Position(), Vec3(5, 20, 5));
    EXPECT_TRUE(log.Contains("no run controller to follow"));
}

TEST_F(ActorWorld, AWaypointWithoutAMarkerStillCounts) {
    LogCapture log;
    GameObject* path = world.CreateObject("Bird Path");
    // This waypoint has neither a renderer nor a trigger volume. It must still be counted, with
    // the absent marker only logged.
    world.CreateObject("Bare Waypoint", path)->transform.SetPosition({0, 0, 9});
    auto* container = path->AddComponent<BirdsPathContainer>();
    StepFrames(1);
    ASSERT_EQ(container->waypoints.size(), 1u);
    EXPECT_TRUE(log.Contains("has no marker to hide"));
}

// --- birds ---------------------------------------------------------------------------------------

TEST_F(ActorWorld, ABirdFliesItsThreeWaypointsInALoop) {
    BirdsPathContainer* path = Path({{0, 20, 30}, {30, 20, 30}, {30, 20, 0}});
    GameObject* bird = Bird({0, 20, 0});
    auto* ctl = bird->AddComponent<BirdsController>();
    ctl->pathContainer = path;
    ctl->smooth = 1.5f;  // quicker than the scenery's pace, the same rule
    std::vector<int> heading;
    // The loop ends after five recorded headings, one full round and the start of the next. The
    // limit of 2400 frames keeps a bird that misses a waypoint from hanging the test.
    for (int i = 0; i < 60 * 40 && heading.size() < 5; ++i) {
        world.Step(kFrame);
        // Records a value only when it differs from the last one, so the list holds the order of
        // the targets and not one entry per frame.
        if (heading.empty() || heading.back() != ctl->passedIndex) heading.push_back(ctl->passedIndex);
    }
    EXPECT_EQ(heading, (std::vector<int>{0, 1, 2, 0, 1})) << "after the third waypoint it heads for the first again";
    // The last recorded index is 1, so the bird must be heading for the second point of the list.
    EXPECT_EQ(ctl->nextPos, Vec3(30, 20, 30));
    // The container hides the markers of its waypoints, yet the flight above shows that their
    // triggers go on working.
    for (auto& w : path->waypoints) EXPECT_FALSE(w->gameObject().GetComponent<MeshRenderer>()->Enabled());
}

TEST_F(ActorWorld, ABirdClosesSmoothOfTheWayASecondAndLooksAlongItsLeg) {
    BirdsPathContainer* path = Path({{0, 0, 100}, {0, 0, 200}});
    // At z 10 the bird starts 90 units short of waypoint 1 and comes to about z 41 in the four
    // seconds tested. It stays well outside the trigger that begins at z 97, so its target does
    // not change midway.
    GameObject* bird = Bird({0, 0, 10});
    bird->AddComponent<BirdsController>()->pathContainer = path;
    // The target is set on the first frame, so the distance is measured after it.
    world.Step(kFrame);  // the first frame: nextPos is waypoint 1
    const float before = glm::length(Vec3(0, 0, 100) - bird->transform.Position());
    StepSeconds(1);
    const float after = glm::length(Vec3(0, 0, 100) - bird->transform.Position());
    // A tenth of the remaining way goes in a second: about 90 units become 81. The tolerance also
    // admits the factor 0.905 that results when the tenth is applied continuously, frame by frame.
    EXPECT_NEAR(after / before, std::pow(0.9f, 1.0f), 0.01f);
    // It turns towards the leg from the last waypoint to the next: here from z 200 back to z 100.
    StepSeconds(3);
    // The bird moves towards +z here while it looks towards -z, because its heading comes from the
    // leg and not from its own movement.
    EXPECT_NEAR(glm::dot(bird->transform.Forward(), Vec3(0, 0, -1)), 1, 0.01f);
}

TEST_F(ActorWorld, ABirdFindsItsOwnPathAndLeavesItBehind) {
    GameObject* bird = Bird({0, 20, 0});
    // The path is a child of the bird and exists before the controller is added, so the controller
    // can find it without being given one.
    BirdsPathContainer* path = Path({{0, 20, 40}, {40, 20, 40}}, bird);
    auto* ctl = bird->AddComponent<BirdsController>();
    StepFrames(1);
    EXPECT_EQ(ctl->pathContainer.Get(), path);
    // The path has to be detached. Left under the bird, the waypoints would move along with it and
    // could never be reached.
    EXPECT_EQ(path->transform().Parent(), nullptr);
    StepSeconds(2);
    EXPECT_EQ(path->waypoints[0]->Position(), Vec3(0, 20, 40)) << "the path stays where it was";
}

TEST_F(ActorWorld, ABirdWithoutAPathOrWithAnEmptyOneStaysPut) {
    LogCapture log;
    GameObject* lone = Bird({1, 2, 3});
    lone->AddComponent<BirdsController>();
    GameObject* empty = Bird({4, 5, 6});
    // Covers a path that exists but holds no points, where picking a first target would read past
    // the end of an empty list.
    empty->AddComponent<BirdsController>()->pathContainer = Path({});
    StepSeconds(2);
    EXPECT_EQ(lone->transform.Position(), Vec3(1, 2, 3));
    EXPECT_EQ(empty->transform.Position(), Vec3(4, 5, 6));
    EXPECT_TRUE(log.Contains("has no waypoints"));
}

// Flight modes: the state changes of the bird's own animation machine, with their game times.
std::vector<std::pair<std::string, double>> FlightModes(const std::function<void()>& step, engine::World& world,
                                                        engine::anim::Animator& anim, double seconds) {
    std::vector<std::pair<std::string, double>> changes;
    const double end = world.time.Now() + seconds;
    // The state is read after each step, so a recorded time can be late by up to one step. The
    // first entry marks when watching began and the last state is cut off by the end, so neither
    // has a reliable duration.
    while (world.time.Now() < end) {
        step();
        if (changes.empty() || changes.back().first != anim.CurrentState())
            changes.emplace_back(anim.CurrentState(), world.time.Now());
    }
    return changes;
}

TEST_F(ActorWorld, FlightModesAlternateWithSeededWholeSecondDelays) {
    auto run = [&](uint32_t seed) {
        // Seeding comes before the bird is created, so that its very first delay is already drawn
        // from the new sequence.
        BirdsController::SeedRandom(seed);
        GameObject* bird = Bird({0, 20, 0});
        // The model brings the Animator whose states are watched below, so it is built before the
        // controller is added.
        game::ActorModels::Bird(world, *bird, {0.3f, 0.3f, 0.3f, 1});
        bird->AddComponent<BirdsController>()->pathContainer = Path({{0, 20, 50}, {50, 20, 50}});
        auto* anim = bird->GetComponent<engine::anim::Animator>();
        auto changes = FlightModes([&] { world.Step(0.05); }, world, *anim, 200);
        // Removed so that a later run does not share the random sequence with a bird left over
        // from this one.
        world.Destroy(bird);
        return changes;
    };
    const auto changes = run(42);
    // Even the longest delays, 9 s of flapping and 14 s of gliding, make 23 s a pair, so 200 s
    // hold at least 16 changes. Fewer than 13 means that the modes got stuck.
    ASSERT_GT(changes.size(), 12u);
    EXPECT_EQ(changes[0].first, "Flap") << "fly mode first";
    // Starts at 1 and stops one short of the end, leaving out the two entries without a reliable
    // duration.
    for (size_t i = 1; i + 1 < changes.size(); ++i) {
        const double held = changes[i + 1].second - changes[i].second;
        const double whole = std::round(held);
        // The clock moves in steps of 0.05 s, so a change may be seen one step late; the extra
        // 0.001 covers rounding.
        EXPECT_NEAR(held, whole, 0.051) << "whole seconds";
        if (changes[i].first == "Flap") {
            // Both limits are inclusive: 3 to 9 s for flapping, and 3 to 14 s for gliding.
            EXPECT_GE(whole, 3);
            EXPECT_LE(whole, 9);
        } else {
            EXPECT_EQ(changes[i].first, "Glide");
            EXPECT_GE(whole, 3);
            EXPECT_LE(whole, 14);
        }
        EXPECT_NE(changes[i].first, changes[i - 1].first) << "the two modes alternate";
    }
    // The same seed must give the same delays. The second run begins later on the same clock, so
    // times are compared relative to each run's first entry.
    const auto again = run(42);
    ASSERT_EQ(again.size(), changes.size());
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_NEAR(again[i].second - again[0].second, changes[i].second - changes[0].second, 1e-6);
}

TEST_F(ActorWorld, ModeDelaysCoverTheirWholeRanges) {
    BirdsController::SeedRandom(7);
    // The maps count draws by value. Their keys are sorted, so the first key is the smallest delay
    // drawn and the last key the largest.
    std::map<int, int> fly, stay;
    for (int i = 0; i < 2000; ++i) {
        ++fly[BirdsController::RandomSeconds(3, 9)];
        ++stay[BirdsController::RandomSeconds(3, 14)];
    }
    // From 3 to 9 with both ends there are 9 - 3 + 1 = 7 values, and from 3 to 14 there are 12. An
    // upper limit left out of the range would give one fewer.
    EXPECT_EQ(fly.size(), 7u);
    EXPECT_EQ(fly.begin()->first, 3);
    EXPECT_EQ(fly.rbegin()->first, 9);
    EXPECT_EQ(stay.size(), 12u);
    EXPECT_EQ(stay.rbegin()->first, 14);
}

TEST_F(ActorWorld, FlightModesWaitWhileTheGameIsPaused) {
    GameObject* bird = Bird({0, 20, 0});
    game::ActorModels::Bird(world, *bird, {0.3f, 0.3f, 0.3f, 1});
    bird->AddComponent<BirdsController>()->pathContainer = Path({{0, 20, 50}});
    StepFrames(2);
    auto* anim = bird->GetComponent<engine::anim::Animator>();
    EXPECT_EQ(anim->CurrentState(), "Flap");
    world.SetTimeScale(0);
    // One frame passes at scale 0 before the position is noted, so that the comparison starts from
    // a world that is already paused.
    StepFrames(1);
    const Vec3 held = bird->transform.Position();
    // Thirty real seconds exceed the longest flapping delay of 9 s, so a timer running on real
    // time would have switched to gliding by now.
    StepSeconds(30);
    EXPECT_EQ(anim->CurrentState(), "Flap");
    EXPECT_EQ(bird->transform.Position(), held);
}

// --- the detail switch ---------------------------------------------------------------------------

class DetailSwitchTest : public ActorWorld {
protected:
    // "High n", "Medium n" and "Low n" at the origin, each drawn and with the switch.
    void Group(int n, bool partners = true) {
        for (const char* prefix : {"High ", "Medium ", "Low "}) {
            // With partners off, just the High object is made. The prefix is turned into a string
            // because comparing the two character pointers would compare addresses.
            if (!partners && std::string(prefix) != "High ") continue;
            GameObject* o = world.CreateObject(prefix + std::to_string(n));
            renderers[prefix] = Drawn(o);
            o->AddComponent<game::TerrainLOD>();
        }
    }
    // Joins the names of all visible versions, so a test that expects "High" also fails when a
    // second version is still drawn, which would read "High+Low". The names come in the map's
    // alphabetical order, and the trailing space of each prefix is cut off.
    std::string Shown() const {
        std::string out;
        for (const auto& [name, r] : renderers)
            if (r->Enabled()) out += (out.empty() ? "" : "+") + name.substr(0, name.size() - 1);
        return out;
    }
    // Keyed by prefix without the group number, so a second group in the same test would replace
    // the entries of the first.
    std::map<std::string, MeshRenderer*> renderers;
};

TEST_F(DetailSwitchTest, TheCamerasHorizontalDistancePicksTheVersionWithinAnInterval) {
    GameObject* cam = Camera({0, 0, 0});
    Group(3);
    StepFrames(1);
    EXPECT_EQ(Shown(), "High") << "the partners hide on their first frame";
    struct Case {
        Vec3 camera;
        const char* shown;
    };
    // The cases fix the limits: High below 250, Medium from 250, Low from 500. The camera at (30,
    // 2000, 40) counts as 50 away because height is ignored, and (-180, 0, -180) as about 255. The
    // order moves both away and back, so switching is tried in both directions.
    const Case cases[] = {{{300, 0, 0}, "Medium"},  {{0, 40, 600}, "Low"},       {{100, 0, 0}, "High"},
                          {{30, 2000, 40}, "High"}, {{-180, 0, -180}, "Medium"}, {{250, 0, 0}, "Medium"},
                          {{0, 0, 500}, "Low"},     {{0, 0, 249}, "High"}};
    for (const Case& c : cases) {
        cam->transform.SetPosition(c.camera);
        // Within one interval (0.2 s): the countdown ends in the frame after it reaches 0, and a frame
        // may pass before the move is seen.
        StepSeconds(0.2 + 2 * kFrame);
        EXPECT_EQ(Shown(), c.shown) << "camera at " << c.camera.x << ", " << c.camera.y << ", " << c.camera.z;
    }
}

TEST_F(DetailSwitchTest, ThePartnersComponentsAreGoneAndTheHighOneHoldsThem) {
    Camera({0, 0, 0});
    Group(5);
    StepFrames(1);
    // The High object does the measuring for its group. The partners give up their own components,
    // which would otherwise each run the switch again, and are reached through the renderers it
    // holds.
    auto* high = world.Find("High 5")->GetComponent<game::TerrainLOD>();
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(world.Find("Medium 5")->GetComponent<game::TerrainLOD>(), nullptr);
    EXPECT_EQ(world.Find("Low 5")->GetComponent<game::TerrainLOD>(), nullptr);
    EXPECT_EQ(high->LOD1.Get(), renderers["Medium "]);
    EXPECT_EQ(high->LOD2.Get(), renderers["Low "]);
    // The Medium version is drawn without casting shadows.
    EXPECT_FALSE(renderers["Medium "]->castShadows);
}

TEST_F(DetailSwitchTest, AHighVersionWithoutPartnersHidesOnlyWhileFar) {
    GameObject* cam = Camera({0, 0, 0});
    // Without partners nothing can take the High version's place, so beyond the limit no version
    // is visible, and coming near must bring it back.
    Group(8, false);
    StepFrames(1);
    for (auto [x, shown] :
         std::vector<std::pair<float, const char*>>{{300, ""}, {100, "High"}, {700, ""}, {10, "High"}}) {
        cam->transform.SetPosition({x, 0, 0});
        StepSeconds(0.2 + 2 * kFrame);
        EXPECT_EQ(Shown(), shown) << x;
    }
}

TEST_F(DetailSwitchTest, WithoutACameraTheSceneStandsAsBuilt) {
    Group(4);
    LogCapture log;
    StepSeconds(1);
    // The partners are hidden even without a camera. Otherwise all three versions would be drawn
    // on top of each other.
    EXPECT_EQ(Shown(), "High");
    EXPECT_TRUE(log.Contains("no camera to measure"));
}

TEST_F(DetailSwitchTest, NamesWithoutAGroupNumberDoNothing) {
    GameObject* cam = Camera({600, 0, 0});
    LogCapture log;
    std::vector<MeshRenderer*> drawn;
    // The three names fail in different ways: no number at all, a word where the number belongs,
    // and a number after a word that merely begins with High.
    for (const char* name : {"High", "High x", "Highway 2"}) {
        GameObject* o = world.CreateObject(name);
        drawn.push_back(Drawn(o));
        o->AddComponent<game::TerrainLOD>();
    }
    world.CreateObject("Medium 2")->AddComponent<game::TerrainLOD>();
    // The camera stands at 600, where a working group would have hidden its High version, and then
    // moves to 10. The renderers must stay on after both.
    StepSeconds(1);
    cam->transform.SetPosition({10, 0, 0});
    StepSeconds(1);
    for (MeshRenderer* r : drawn) EXPECT_TRUE(r->Enabled()) << r->gameObject().Name();
    EXPECT_TRUE(log.Contains("no group number"));
}

// --- scrolling textures --------------------------------------------------------------------------

TEST_F(ActorWorld, ATextureScrollsBySpeedRepeatsASecondOfGameTime) {
    // The material is shared on purpose, so the test can tell whether scrolling changes the
    // renderer's own copy or the one other objects may use.
    auto shared = engine::render::Material::Make(Vec4(1));
    GameObject* water = world.CreateObject("Water");
    auto* r = water->AddComponent<MeshRenderer>(engine::render::Mesh::Plane(10, 10), shared);
    auto* offset = water->AddComponent<game::MaterialOffSet>();
    offset->axis = game::OffSetAxis::y;
    // Five seconds move the offset by 1, a default speed of 0.2 a second.
    StepSeconds(5);
    EXPECT_NEAR(r->OwnMaterial().mainTextureOffset.x, 0, 1e-6f);
    EXPECT_NEAR(r->OwnMaterial().mainTextureOffset.y, 1, 1e-4f);
    EXPECT_EQ(shared->mainTextureOffset, engine::Vec2(0)) << "the shared material stays still";
    world.SetTimeScale(0);
    StepSeconds(3);
    EXPECT_NEAR(r->OwnMaterial().mainTextureOffset.y, 1, 1e-4f) << "frozen at time scale 0";
    world.SetTimeScale(1);
    offset->axis = game::OffSetAxis::x;
    StepSeconds(1);
    // The 6 s of unpaused time at 0.2 give 1.2, so the new axis takes over the full scroll so far
    // instead of starting from 0, and the other axis is set back to 0.
    EXPECT_NEAR(r->OwnMaterial().mainTextureOffset.x, 1.2f, 0.01f);
    EXPECT_EQ(r->OwnMaterial().mainTextureOffset.y, 0);
}

TEST_F(ActorWorld, ScrollingWithoutARendererIsSkipped) {
    LogCapture log;
    // The component must cope with an object that has nothing to draw: it logs and goes on.
    world.CreateObject("Bare")->AddComponent<game::MaterialOffSet>();
    StepSeconds(1);
    EXPECT_TRUE(log.Contains("no renderer to scroll"));
}

// --- turning signs -------------------------------------------------------------------------------

TEST_F(ActorWorld, ASignTurnsItsBackToTheTargetAndStaysUpright) {
    GameObject* target = world.CreateObject("Target");
    GameObject* sign = world.CreateObject("Sign");
    sign->transform.SetPosition({0, 5, 0});
    sign->AddComponent<game::MoveDummy>()->target = &target->transform;
    // Targets at the sign's height: its back turns exactly to them. Above or below it only turns
    // about its upright axis (the turn keeps no tilt), close to away from them.
    const Vec3 targets[] = {{20, 5, 0},    {-20, 40, 0}, {0, -30, 20}, {15, 5, -15},
                            {-7, 90, -30}, {0, 5, -40},  {-30, 5, 10}, {0, 5, 25}};
    for (const Vec3& at : targets) {
        target->transform.SetPosition(at);
        // Two seconds give the sign time to finish turning before its heading is measured.
        StepSeconds(2);
        // The direction from the target to the sign, flattened to the ground plane. No target lies
        // straight above or below the sign, so the vector has a length to normalize.
        const Vec3 away = glm::normalize(Vec3(-at.x, 0, -at.z));
        EXPECT_NEAR(glm::dot(sign->transform.Up(), Vec3(0, 1, 0)), 1, 1e-4f) << "upright, target " << at.y;
        if (at.y == 5) {
            EXPECT_NEAR(glm::dot(sign->transform.Forward(), away), 1, 1e-3f) << at.x << ", " << at.z;
        } else {
            // A positive dot product means less than 90 degrees off, so the sign still faces away
            // from the target rather than towards it.
            EXPECT_GT(glm::dot(sign->transform.Forward(), away), 0) << at.x << ", " << at.y << ", " << at.z;
        }
    }
}

TEST_F(ActorWorld, ASignWithoutATargetStaysAsItIs) {
    LogCapture log;
    GameObject* sign = world.CreateObject("Sign");
    // A heading other than 0 shows that the sign keeps its rotation and is not reset.
    sign->transform.SetEulerAngles({0, 40, 0});
    sign->AddComponent<game::MoveDummy>();
    StepSeconds(1);
    EXPECT_NEAR(sign->transform.EulerAngles().y, 40, 1e-3f);
    EXPECT_TRUE(log.Contains("turns towards no target"));
}

// --- markers and controls ------------------------------------------------------------------------

TEST_F(ActorWorld, AHiddenMarkersTriggerStillFires) {
    GameObject* marker = world.CreateObject("Marker");
    marker->SetTag("Finish");
    auto* box = marker->AddComponent<engine::physics::BoxCollider>();
    box->size = Vec3(4);
    box->isTrigger = true;
    MeshRenderer* mesh = Drawn(marker);
    marker->AddComponent<game::MeshDisabler>();
    // The marker's volume reaches 2 units and the bird's box 0.4, so at x 10 the bird starts
    // clearly outside.
    GameObject* bird = Bird({10, 0, 0});
    // Counts entries on the bird's side of the contact.
    struct Heard : engine::Component {
        int entries = 0;
        void OnTriggerEnter(const engine::Contact&) override { ++entries; }
    };
    auto* heard = bird->AddComponent<Heard>();
    StepFrames(1);
    EXPECT_FALSE(mesh->Enabled());
    // Hiding must switch off the renderer alone. Deactivating the object would take its trigger
    // along.
    EXPECT_TRUE(marker->ActiveInHierarchy());
    bird->transform.SetPosition({0, 0, 0});
    // The bird stays inside for three frames, yet the count must be 1: an entry is reported once,
    // not on every frame of overlap.
    StepFrames(3);
    EXPECT_EQ(heard->entries, 1);
}

TEST_F(ActorWorld, AMarkerWithoutAMeshIsSkipped) {
    LogCapture log;
    world.CreateObject("Bare")->AddComponent<game::MeshDisabler>();
    StepFrames(1);
    EXPECT_TRUE(log.Contains("no mesh to hide"));
}

TEST_F(ActorWorld, TheTouchSwitchPutsTheControllerInMobileMode) {
    engine::vehicle::ControlSettings settings;
    world.CreateObject("Auto Switch")->AddComponent<game::AutoSwitchControls>()->rccSettings = &settings;
    LogCapture log;
    // A second switch without settings runs in the same frame; it must log and leave the first
    // one's work alone.
    world.CreateObject("Unset Switch")->AddComponent<game::AutoSwitchControls>();
    StepFrames(1);
    EXPECT_EQ(settings.controlType, engine::vehicle::ControlSettings::kMobile);
    // The mode and the toolbar index are two separate fields and have to change together.
    EXPECT_EQ(settings.selectedToolbarIndex, 1);
    EXPECT_TRUE(log.Contains("no control settings"));
}

}  // namespace
}  // namespace testing_support
