#pragma once
// What a run tells the tester at exit (--report): the game's components fill in what they know
// (level, outcome, stars, coins); the program adds the scene and the clocks.
#include <nlohmann/json.hpp>

namespace game {

class RunReport {
public:
    static nlohmann::ordered_json& Fields() {
        static nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        return fields;
    }
    template <class T>
    static void Set(const char* key, T&& value) {
        Fields()[key] = std::forward<T>(value);
    }
    static void Clear() { Fields() = nlohmann::ordered_json::object(); }
};

}  // namespace game
