/*
 * Lays out the demo course inside one world.Build callback: decks, ramp, pillars, trigger volumes,
 * driving line, car and camera, in that order. Each object gets its collider or logic first and is
 * then handed, with its size, to the caller's decorate hook, so visuals can be fitted to the same
 * measures. Positions are literals that have to agree: the deck ends, the ramp, the recorded gap
 * and the driving line repeat the same z values, so moving one piece means moving the others.
 * Handles to the results come back in a DemoTrack.
 */
#include "game/scenes/DemoTrackLayout.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WedgeCollider.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/scenes/RunOutcome.h"

namespace game {

using namespace engine;
using namespace engine::vehicle;

namespace {

constexpr float kDeck = 10.0f;      // top of the decks
constexpr float kThickness = 1.0f;  // thick enough that nothing tunnels through at top speed

}  // namespace

DemoTrack BuildDemoTrackLayout(World& world, const DemoTrackOptions& options) {
    DemoTrack track;
    track.deckHeight = kDeck;
    // The hook may be left empty; calling an empty std::function would throw, so each call goes
    // through this check.
    auto decorate = [&](GameObject& o, TrackPiece kind, const Vec3& size) {
        if (options.decorate) options.decorate(o, kind, size);
    };
    world.Build([&] {
        track.root = world.CreateObject("Demo Track");
        // A deck piece: `from` and `to` are the centres of its two short edges on the top surface.
        auto deck = [&](const char* name, Vec3 from, Vec3 to, float width, TrackPiece kind, float overlap = 0) {
            GameObject* o = world.CreateObject(name, track.root);
            // Length and yaw use x and z only and no pitch is set, so both ends must share one
            // height. The Kink runs 4 m across and 20 m along: a yaw of about 11.3 degrees and a
            // length of about 20.4 m, plus its overlap.
            const Vec3 d = to - from;
            const float len = std::sqrt(d.x * d.x + d.z * d.z) + overlap;
            const Vec3 mid = (from + to) * 0.5f;
            o->transform.SetPosition({mid.x, mid.y - kThickness / 2, mid.z});
            o->transform.SetEulerAngles({0, std::atan2(d.x, d.z) * 180.0f / 3.14159265f, 0});
            const Vec3 size{width, kThickness, len};
            o->AddComponent<physics::BoxCollider>()->size = size;
            track.pieces.push_back(o);
            decorate(*o, kind, size);
            return o;
        };
        auto volume = [&](const char* name, const char* tag, Vec3 center, Vec3 size, TrackPiece kind) {
            GameObject* o = world.CreateObject(name, track.root);
            o->SetTag(tag);
            o->transform.SetPosition(center);
            auto* box = o->AddComponent<physics::BoxCollider>();
            box->size = size;
            box->isTrigger = true;
            decorate(*o, kind, size);
            return o;
        };

        deck("Start Deck", {0, kDeck, -5}, {0, kDeck, 85}, 8, TrackPiece::Deck);
        {
            // The kicker sits on the start deck and ends at its edge: 1.6 m up over 12 m.
            GameObject* ramp = world.CreateObject("Ramp", track.root);
            const Vec3 size{8, 1.6f, 12};
            // Centred at y 10.8 and z 79, the wedge spans z 73 to 85 and tops out at 11.6, which
            // the driving line's third and fourth points repeat.
            ramp->transform.SetPosition({0, kDeck + size.y / 2, 85 - size.z / 2});
            ramp->AddComponent<physics::WedgeCollider>()->size = size;
            track.pieces.push_back(ramp);
            decorate(*ramp, TrackPiece::Ramp, size);
        }
        track.gapStartZ = 85;
        track.gapEndZ = 95;
        deck("Landing Deck", {0, kDeck, 95}, {0, kDeck, 175}, 8, TrackPiece::Deck);
        // Turned by 11.3 degrees, a corner of this 7 m wide end swings about 0.7 m away from the
        // joint. The overlap of 2 adds 1 m at each end, enough to cover the opening.
        deck("Kink", {0, kDeck, 175}, {4, kDeck, 195}, 7, TrackPiece::Deck, 2);
        deck("Narrow Bridge", {4, kDeck, 195}, {4, kDeck, 235}, 3.2f, TrackPiece::Bridge, 1);
        deck("Finish Deck", {4, kDeck, 235}, {4, kDeck, 275}, 8, TrackPiece::Deck);
        for (int i = 0; i < options.pillars; ++i) {
            // Pillars under the decks, alternating sides, 1 m apart along the track.
            GameObject* p = world.CreateObject("Pillar", track.root);
            // After 280 pillars z starts over and x shifts by 0.1: pillar 280 stands at x -3.1, z
            // -4, beside pillar 0 at x -3.2. Past z 185 the row moves 4 m sideways with the decks.
            const float z = -4.0f + static_cast<float>(i % 280);
            const float x = (i % 2 ? 3.2f : -3.2f) + (z > 185 ? 4.0f : 0.0f) + 0.1f * static_cast<float>(i / 280);
            // With the decks' underside at 9, the pillar is 8 m tall and fills y 1 to 9.
            const Vec3 size{0.8f, kDeck - kThickness - 1, 0.8f};
            p->transform.SetPosition({x, 1 + size.y / 2, z});
            p->AddComponent<physics::BoxCollider>()->size = size;
            track.pieces.push_back(p);
            decorate(*p, TrackPiece::Pillar, size);
        }
        track.finish = volume("Finish", "Finish", {4, kDeck + 1.5f, 258}, {8, 3, 2}, TrackPiece::FinishVolume);
        // A car that drops off the deck meets this a few metres down.
        track.fail = volume("Fail Volume", "Fail", {0, 2, 135}, {120, 4, 360}, TrackPiece::FailVolume);

        track.line.points = {
            {{0, kDeck, 3}, 70},   {{0, kDeck, 60}, 88},  {{0, kDeck, 73}, 88},  {{0, kDeck + 1.6f, 85}, 88},
            {{0, kDeck, 112}, 70}, {{0, kDeck, 170}, 48}, {{4, kDeck, 196}, 42}, {{4, kDeck, 235}, 45},
            {{4, kDeck, 258}, 45}, {{4, kDeck, 272}, 0},
        };

        const CarTuning& tuning = options.tuning;
        track.startPosition = {0, kDeck + CarController::RideHeight(tuning), 3};
        GameObject* car = CarController::CreateCar(world, tuning, track.startPosition, track.startRotation);
        car->AddComponent<RunOutcome>();
        if (options.autopilot) car->AddComponent<Autopilot>()->line = track.line;
        track.car = car;
        decorate(*car, TrackPiece::Car, tuning.chassisSize);
        // A wheel name not found under the car is skipped. The size passed is width along x and
        // the diameter, not the radius, in y and z.
        for (const char* name : CarController::kWheelNames)
            if (Transform* wheel = car->transform.Find(name))
                decorate(wheel->gameObject(), TrackPiece::Wheel,
                         Vec3(tuning.wheelWidth, tuning.wheelRadius * 2, tuning.wheelRadius * 2));

        track.camera = world.CreateObject("Main Camera");
        track.camera->AddComponent<FollowCamera>();
        decorate(*track.camera, TrackPiece::Camera, Vec3(0));
    });
    track.camera->GetComponent<FollowCamera>()->SetTarget(track.car);
    return track;
}

}  // namespace game
