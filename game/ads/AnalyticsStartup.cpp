/*
 * Waits for the dependency check to answer before turning collection on; the answer itself only
 * decides the wording of the log line.
 */
#include "game/ads/AnalyticsStartup.h"

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"

namespace game {

void AnalyticsStartup::Start() {
    engine::services::Analytics::CheckAndFixDependencies([](bool available) {
        engine::log::Get("App").info("analytics dependencies {}", available ? "available" : "not available");
        engine::services::Analytics::SetAnalyticsCollectionEnabled(true);
    });
}

}  // namespace game
