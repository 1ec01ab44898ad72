/*
 * Keeps one settings object, built on the first call and handed to every caller by reference.
 */
#include "engine/vehicle/ControlSettings.h"

namespace engine::vehicle {

ControlSettings& ControlSettings::Shared() {
    static ControlSettings settings;
    return settings;
}

}  // namespace engine::vehicle
