#include "engine/platform/Settings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine::platform {

namespace {
nlohmann::json& Doc() {
    static nlohmann::json doc = nlohmann::json::object();
    return doc;
}
const nlohmann::json& Empty() {
    // Section returns a reference, so its fallback has to outlive the call.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
}  // namespace

bool Settings::Load(const std::filesystem::path& file) {
    std::string text, why;
    if (!ReadRegularFile(file, text, &why)) {
        log::Get("Config").warn("settings: cannot open {} ({}); using built-in defaults", file.string(), why);
        Doc() = nlohmann::json::object();
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        log::Get("Config").error("settings: {} is not a JSON object; using built-in defaults", file.string());
        Doc() = nlohmann::json::object();
        return false;
    }
    Doc() = std::move(doc);
    return true;
}

void Settings::Set(nlohmann::json document) {
    Doc() = document.is_object() ? std::move(document) : nlohmann::json::object();
}

const nlohmann::json& Settings::Document() { return Doc(); }

const nlohmann::json& Settings::Section(std::string_view name) {
    const auto it = Doc().find(name);
    // The reference points into the document, so don't keep it across a Load or Set.
    return it != Doc().end() && it->is_object() ? *it : Empty();
}

nlohmann::json Settings::Value(std::string_view section, std::string_view key) {
    const nlohmann::json& s = Section(section);
    const auto it = s.find(key);
    // A missing key gives null, which fails the type tests of String and Number and so leads to
    // their default.
    return it == s.end() ? nlohmann::json() : *it;
}

std::string Settings::String(std::string_view section, std::string_view key, std::string_view def) {
    const nlohmann::json v = Value(section, key);
    return v.is_string() ? v.get<std::string>() : std::string(def);
}

double Settings::Number(std::string_view section, std::string_view key, double def) {
    const nlohmann::json v = Value(section, key);
    return v.is_number() ? v.get<double>() : def;
}

double Settings::Number(std::string_view section, std::string_view key, double def, double min, double max) {
    const nlohmann::json v = Value(section, key);
    if (!v.is_number()) return def;
    const double n = v.get<double>();
    if (n >= min && n <= max) return n;  // false for NaN too
    log::Get("Config").warn("settings: {}.{} = {} is outside [{}, {}]; using {}", section, key, v.dump(), min, max,
                            def);
    return def;
}

long long Settings::Integer(std::string_view section, std::string_view key, long long def, long long min,
                            long long max) {
    const nlohmann::json v = Value(section, key);
    if (!v.is_number()) return def;
    // Compared as the JSON holds it: a double beyond 64 bits cast to an integer would be undefined.
    bool inRange = false;
    long long n = 0;
    if (v.is_number_unsigned()) {
        inRange = max >= 0 && v.get<unsigned long long>() <= static_cast<unsigned long long>(max);
        n = inRange ? static_cast<long long>(v.get<unsigned long long>()) : 0;
    } else if (v.is_number_integer()) {
        n = v.get<long long>();
        inRange = n >= min && n <= max;
    } else {
        const double d = v.get<double>();
        // Within ±2^62 first: min and max as doubles may round up to a value no long long holds.
        inRange = d == std::floor(d) && std::fabs(d) < 0x1p62 && d >= static_cast<double>(min) &&
                  d <= static_cast<double>(max);
        n = inRange ? static_cast<long long>(d) : 0;
    }
    if (inRange) return n;
    log::Get("Config").warn("settings: {}.{} = {} is not a whole number in [{}, {}]; using {}", section, key, v.dump(),
                            min, max, def);
    return def;
}

}  // namespace engine::platform
