#include "game/level/SpeedUnit.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/platform/Locale.h"

namespace game {

SpeedUnit SpeedUnitOf(std::string_view country) {
    // The United States, the United Kingdom (GB, and the UK some locales write), Liberia and Myanmar
    // sign their roads in miles.
    constexpr std::array<std::string_view, 5> kMiles{"US", "GB", "UK", "LR", "MM"};
    return std::find(kMiles.begin(), kMiles.end(), country) != kMiles.end() ? SpeedUnit::Mph : SpeedUnit::Kmh;
}

SpeedUnit LocaleSpeedUnit() {
    static const SpeedUnit unit = SpeedUnitOf(engine::platform::Locale::Country());
    return unit;
}

float SpeedIn(SpeedUnit unit, float kmh) { return unit == SpeedUnit::Mph ? kmh / 1.609344f : kmh; }

const char* UnitLabel(SpeedUnit unit) { return unit == SpeedUnit::Mph ? N_("mph") : N_("km/h"); }

}  // namespace game
