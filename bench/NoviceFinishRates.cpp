// How forgiving each level is: a novice driver (the driving line seen a reaction time late, keyboard
// taps with a wandering hand, full throttle until plainly too fast) drives every level of
// content/levels.json headless over ten seeds with every car of content/cars.json. One row per level;
// a car's column is the share of seeds in which the novice reached the finish, `autopilot` the share
// of cars with which the autopilot did. The level's file is built as the game builds it (the trial of
// game/scenes/LevelTrial: the car's rules on, no intro, countdown or pages). With SKYWAY_NOVICE_WHY set,
// each run that did not finish says on stderr where and how it ended.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/vehicle/NoviceDriver.h"
#include "game/level/CarCatalogue.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelFile.h"
#include "game/scenes/LevelTrial.h"
#include "support/ContentDir.h"

namespace {

constexpr int kSeeds = 10;

const game::CarCatalogue& Cars() {
    static const game::CarCatalogue cars =
        game::CarCatalogue::Read(testing_support::ContentDir() + "/cars.json", "cars.json");
    return cars;
}

void BM_NoviceLevel(benchmark::State& state, const std::string& file) {
    const auto level = game::LevelFile::Read(testing_support::ContentDir() + "/" + file, file);
    if (!level) {
        state.SkipWithError((file + " was refused").c_str());
        return;
    }
    for (auto _ : state) {
        int autopilot = 0, cars = 0;
        for (const auto& car : Cars().cars) {
            if (!car) continue;
            ++cars;
            int finished = 0;
            for (int seed = 1; seed <= kSeeds; ++seed) {
                game::LevelTrialOptions options;
                options.driver = [seed](engine::GameObject& o, const game::LevelDesc& l) {
                    auto* novice = o.AddComponent<engine::vehicle::NoviceDriver>();
                    novice->SetSeed(static_cast<uint32_t>(seed));
                    novice->SetLine(l.drivingLine);
                };
                const auto run = game::DriveLevelTrial(*level, car->tuning, options);
                finished += run.complete;
                // Where the novice comes to grief is what a level's author tunes by.
                if (!run.complete && std::getenv("SKYWAY_NOVICE_WHY"))
                    std::fprintf(stderr, "%s %s seed %d: %s\n", file.c_str(), car->name.c_str(), seed, run.why.c_str());
            }
            game::LevelTrialOptions options;
            options.driver = [](engine::GameObject& o, const game::LevelDesc& l) {
                o.AddComponent<engine::vehicle::Autopilot>()->SetLine(l.drivingLine);
            };
            autopilot += game::DriveLevelTrial(*level, car->tuning, options).complete;
            state.counters[car->name] = static_cast<double>(finished) / kSeeds;
        }
        state.counters["autopilot"] = cars ? static_cast<double>(autopilot) / cars : 0.0;
    }
}

const bool kRegistered = [] {
    engine::log::SetLevel(spdlog::level::off);  // a few hundred level builds say the same things
    const auto list = game::LevelCatalogue::Read(testing_support::ContentDir() + "/levels.json", "levels.json");
    for (size_t i = 0; i < list.levels.size(); ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "NoviceFinishRate/level%02zu", i + 1);
        benchmark::RegisterBenchmark(name, BM_NoviceLevel, list.levels[i].file)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

}  // namespace
