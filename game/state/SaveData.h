#pragma once
// Names of the core progress keys in the preference store. Every reader and writer of these keys goes
// through these fields. Values: "vehicleUnlocked" is the car unlock string (one '1'/'0' per car, in car
// index order, seeded "1000000000"); "totalCoins" the coin balance; "levelUnlocked" the highest level
// number that may be started (seeded 1); "bestStars" followed by a level number the most stars picked up
// in one completed run of that level (absent: never completed); "bestTime" followed by a level number
// the time from "GO" to the finish, in milliseconds, of the level's best completed run with any car, and
// with "_" and a car index after it, of the best with that car (absent: never completed).
#include <string>
#include <string_view>

namespace game {

class SaveData {
public:
    static constexpr std::string_view vehicleUnlocked = "vehicleUnlocked";
    static constexpr std::string_view totalCoins = "totalCoins";
    static constexpr std::string_view levelUnlocked = "levelUnlocked";
    static std::string BestStars(int level) { return "bestStars" + std::to_string(level); }
    static std::string BestTime(int level) { return "bestTime" + std::to_string(level); }
    static std::string BestTime(int level, int car) { return BestTime(level) + "_" + std::to_string(car); }

    // A first run's progress (car 0 owned, no coins, level 1 open): each key by itself and only when
    // absent, so a present key is never rewritten, whatever it holds.
    static void SeedFirstRun();
};

}  // namespace game
