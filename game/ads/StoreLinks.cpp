#include "game/ads/StoreLinks.h"

#include "engine/platform/Settings.h"

namespace game {

using engine::platform::Settings;

std::string StoreLinks::Details(std::string_view packageId) {
    return Settings::String("store", "detailsUrl", "https://play.google.com/store/apps/details?id=") +
           std::string(packageId);
}

std::string StoreLinks::FirstAccountPrefix() {
    return Settings::String("store", "firstAccountPrefix", "rid.idarozaridov.");
}

std::string StoreLinks::SecondAccountPrefix() {
    return Settings::String("store", "secondAccountPrefix", "com.tavrelgamesstudio.");
}

std::string StoreLinks::SiblingGame(std::string_view settingsKey) {
    return Details(FirstAccountPrefix() + Settings::String("promotion", settingsKey));
}

}  // namespace game
