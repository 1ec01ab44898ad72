#include "game/ads/AccountLinks.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "game/ads/AdScript.h"

namespace game {

namespace {

// The account's entry in the settings; null for any other account.
nlohmann::json Account(int account) {
    if (account != static_cast<int>(accountEnum::vovovuvovedu) && account != static_cast<int>(accountEnum::tavrelgames))
        return nullptr;
    const nlohmann::json list = engine::platform::Settings::Value("accounts", "list");
    if (!list.is_array() || account >= static_cast<int>(list.size()) || !list[account].is_object()) return nullptr;
    return list[account];
}

std::string Field(int account, const char* key) {
    const nlohmann::json a = Account(account);
    if (!a.is_object()) return {};
    const auto it = a.find(key);
    return it != a.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

int AccountLinks::Current() {
    if (const AdScript* ads = AdScript::_instance.Get()) return static_cast<int>(ads->account);
    return Configured();
}

int AccountLinks::Configured() {
    const nlohmann::json current = engine::platform::Settings::Value("accounts", "current");
    return current.is_number_integer() ? current.get<int>() : static_cast<int>(accountEnum::vovovuvovedu);
}

std::string AccountLinks::DeveloperPage(int account) {
    std::string name = Field(account, "developerName");
    const std::string base = engine::platform::Settings::String("store", "developerUrl");
    if (name.empty() || base.empty()) return {};
    for (char& c : name)
        if (c == ' ') c = '+';
    return base + name;
}

std::string AccountLinks::PrivacyPolicy(int account) { return Field(account, "privacyPolicy"); }

std::string AccountLinks::TermsOfUse(int account) { return Field(account, "termsOfUse"); }

}  // namespace game
