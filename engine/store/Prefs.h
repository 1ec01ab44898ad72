#pragma once
// What game code calls: the preference store of the process (PreferenceStore::Current()).
#include <functional>
#include <string>
#include <string_view>

namespace engine::store {

class Prefs {
public:
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // Every write `writes` makes is committed together (PreferenceStore::Transaction).
    static void Transaction(const std::function<void()>& writes);
};

}  // namespace engine::store
