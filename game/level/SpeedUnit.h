#pragma once
// The unit the speedometer shows: miles per hour where the road signs use them, else km/h.
#include <string_view>

namespace game {

enum class SpeedUnit { Kmh, Mph };

// Of a two-letter country code (upper case); an empty or unknown one gets km/h.
SpeedUnit SpeedUnitOf(std::string_view country);
// Of the user's locale, read once and kept for the run of the program.
SpeedUnit LocaleSpeedUnit();
float SpeedIn(SpeedUnit unit, float kmh);
const char* UnitLabel(SpeedUnit unit);

}  // namespace game
