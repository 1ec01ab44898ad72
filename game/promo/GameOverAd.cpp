#include "game/promo/GameOverAd.h"

#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "game/promo/PromoEvents.h"
#include "game/ads/StoreLinks.h"

namespace game {

void GameOverAd::GameOverAdLink() {
    engine::platform::Links::Open(StoreLinks::SiblingGame("gameOverPackage"));
    ReportPromo(engine::services::ProgressionStatus::Complete, "GameOverAdClicked :", world().ActiveSceneName());
}

}  // namespace game
