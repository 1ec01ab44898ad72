// The car's sound, rendered offline: the engine's note follows the revs, load brightens it, the
// tyres squeal only when sliding, wind and roar grow with speed, and the level silences all of it.
// The gearbox behind the revs shifts up through its gears and back down.
#include "game/level/DrivingSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/level/CarAudio.h"
#include "game/level/Gearbox.h"

namespace game {
namespace {

constexpr int kRate = 44100;

// A second of sound in `state`, after half a second to glide there.
std::vector<float> Render(const DrivingState& state) {
    DrivingSound sound;
    sound.Set(state);
    std::vector<float> warm(kRate, 0.0f), out(2 * kRate, 0.0f);
    sound.Render(warm, kRate);
    sound.Render(out, kRate);
    return out;
}

// The energy of the left channel at `hz` (Goertzel).
double EnergyAt(const std::vector<float>& s, double hz) {
    const double w = 2 * 3.14159265358979 * hz / kRate, c = 2 * std::cos(w);
    double a = 0, b = 0;
    for (size_t i = 0; i < s.size(); i += 2) {
        const double n = s[i] + c * a - b;
        b = a;
        a = n;
    }
    return a * a + b * b - c * a * b;
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// The share of energy above `hz` (a one-pole high-pass's output over the input).
double HighShare(const std::vector<float>& s, float hz) {
    const float k = std::exp(-2 * 3.14159265f * hz / kRate);
    float low = 0;
    double high = 0, all = 0;
    for (size_t i = 0; i < s.size(); i += 2) {
        low = s[i] + (low - s[i]) * k;
        high += double(s[i] - low) * (s[i] - low);
        all += double(s[i]) * s[i];
    }
    return high / all;
}

TEST(DrivingSoundTest, TheEngineNoteFollowsTheRevs) {
    for (float rpm : {1500.0f, 3000.0f, 5400.0f}) {
        const auto s = Render({.rpm = rpm, .load = 0.5f});
        const double at = EnergyAt(s, DrivingSound::FiringHz(rpm));
        SCOPED_TRACE(testing::Message() << rpm << " rpm");
        // Louder at its own firing note than a little off it, or at another rev's note.
        EXPECT_GT(at, 20 * EnergyAt(s, DrivingSound::FiringHz(rpm) * 1.3));
        EXPECT_GT(at, 20 * EnergyAt(s, DrivingSound::FiringHz(rpm > 2000 ? rpm * 0.6f : rpm * 1.6f)));
    }
}

TEST(DrivingSoundTest, LoadOpensTheToneAndRaisesTheLevel) {
    const auto coasting = Render({.rpm = 3500, .load = 0});
    const auto pulling = Render({.rpm = 3500, .load = 1});
    EXPECT_GT(Rms(pulling), 1.5 * Rms(coasting));
    EXPECT_GT(HighShare(pulling, 600), 1.5 * HighShare(coasting, 600));
}

TEST(DrivingSoundTest, TyresSquealOnlyWhenSliding) {
    const DrivingState grip{.rpm = 2000, .load = 0.3f, .slip = 0};
    DrivingState sliding = grip;
    sliding.slip = 1;
    // The whine sits near 1 kHz, above the engine's harmonics at these revs.
    EXPECT_GT(HighShare(Render(sliding), 700), 4 * HighShare(Render(grip), 700));
    sliding.slip = 0.3f;
    EXPECT_LT(HighShare(Render(sliding), 700), HighShare(Render({.rpm = 2000, .load = 0.3f, .slip = 1}), 700));
}

TEST(DrivingSoundTest, WindAndRoadRiseWithSpeed) {
    double last = 0;
    for (float kmh : {0.0f, 40.0f, 90.0f, 160.0f}) {
        // The engine at the same revs throughout: what changes is the speed alone.
        const double rms = Rms(Render({.rpm = 3000, .load = 0.3f, .speedKmh = kmh}));
        EXPECT_GT(rms, last) << kmh << " km/h";
        last = rms;
    }
}

TEST(DrivingSoundTest, TheLevelSilencesEverything) {
    const auto s = Render({.rpm = 6000, .load = 1, .slip = 1, .speedKmh = 200, .level = 0});
    EXPECT_LT(Rms(s), 1e-4);
    const auto loud = Render({.rpm = 6000, .load = 1, .slip = 1, .speedKmh = 200, .level = 1});
    float peak = 0;
    for (float x : loud) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(Rms(loud), 0.05);
    EXPECT_LT(peak, 1.0f) << "headroom before the bus";
}

TEST(GearboxTest, AcceleratingShiftsUpWithTheRevsDroppingAtEachShift) {
    Gearbox box(140);
    int gear = 1, shifts = 0;
    float before = box.Rpm();
    for (float t = 0; t < 30; t += 0.02f) {
        const float kmh = std::min(140.0f, t * 8);  // a steady pull to top speed
        box.Update(kmh, 1, true, 0.02f);
        EXPECT_GE(box.Rpm(), Gearbox::kIdleRpm - 1);
        EXPECT_LE(box.Rpm(), Gearbox::kRedlineRpm + 1);
        if (box.Gear() != gear) {
            EXPECT_EQ(box.Gear(), gear + 1) << "one gear at a time";
            EXPECT_LT(box.Load(), 0.2f) << "the throttle lifts for the shift";
            gear = box.Gear();
            ++shifts;
            // A quarter of a second on, the revs have dropped well below the shift point.
            for (int i = 0; i < 12; ++i) box.Update(kmh, 1, true, 0.02f);
            EXPECT_LT(box.Rpm(), before - 800) << "into gear " << gear;
        }
        before = box.Rpm();
    }
    EXPECT_EQ(shifts, Gearbox::kGears - 1);
}

TEST(GearboxTest, SlowingShiftsDownAndTheAirLetsTheEngineRev) {
    Gearbox box(140);
    for (float kmh = 0; kmh < 130; kmh += 0.2f) box.Update(kmh, 1, true, 0.02f);
    EXPECT_EQ(box.Gear(), Gearbox::kGears);
    for (float kmh = 130; kmh > 10; kmh -= 0.2f) box.Update(kmh, 0, true, 0.02f);
    EXPECT_EQ(box.Gear(), 1);
    EXPECT_LT(box.Rpm(), 3000);
    for (int i = 0; i < 100; ++i) box.Update(10, 1, false, 0.02f);
    EXPECT_GT(box.Rpm(), 5500) << "off the ground the wheels hold nothing back";
}

TEST(CarAudioTest, LandingThumpGrowsWithTheImpact) {
    EXPECT_EQ(CarAudio::LandingVolume(0.5f), 0) << "a soft touch makes no thump";
    float last = 0;
    for (float impact : {2.0f, 4.0f, 7.0f, 10.0f}) {
        EXPECT_GT(CarAudio::LandingVolume(impact), last) << impact;
        last = CarAudio::LandingVolume(impact);
    }
    EXPECT_EQ(CarAudio::LandingVolume(40), 1);
}

}  // namespace
}  // namespace game
