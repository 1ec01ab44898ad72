#pragma once
// The game's settings file (content/settings.json): one JSON object with a section per concern
// ("app", "net", "analytics", "store", "promotion", ...). Identifiers, links and addresses live here,
// never as literals in code. Read once at start-up; a missing or broken file logs one line and leaves
// every section empty, so each reader falls back to its own default.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::platform {

class Settings {
public:
    static bool Load(const std::filesystem::path& file);
    // Replaces the whole document (tests, tools).
    static void Set(nlohmann::json document);
    static const nlohmann::json& Document();

    // A section; an empty object when absent or not an object.
    static const nlohmann::json& Section(std::string_view name);
    // A value of a section, or `def` when absent or of another type.
    static std::string String(std::string_view section, std::string_view key, std::string_view def = "");
    static double Number(std::string_view section, std::string_view key, double def);
    // A number within [min, max]: out of range (or not finite) logs one line on "Config" and gives
    // `def`, so a cast of it to an integer is always defined. Absent or of another type: `def`.
    static double Number(std::string_view section, std::string_view key, double def, double min, double max);
    // A whole number within [min, max], the same way; a fraction is out of range.
    static long long Integer(std::string_view section, std::string_view key, long long def, long long min,
                             long long max);
    static nlohmann::json Value(std::string_view section, std::string_view key);
};

}  // namespace engine::platform
