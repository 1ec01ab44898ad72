#pragma once
// The start scene's kept-alive promotion objects: the ad controller with the popups it owns (loading
// page, menu advert, exit page, privacy consent, rate, share, free gifts, more games, house advert),
// the configuration reader and the share sender. The game's start scene and the tests build them the same way.
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class World;
}

namespace game {

class AdScript;
class QuillonXMLReader;

struct PromoSetup {
    std::string configUrl;   // the configuration document's address; empty: the settings' one
    bool autopilot = false;  // the autopilot accepts the privacy popup
};

struct PromoObjects {
    AdScript* ads = nullptr;
    QuillonXMLReader* reader = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* loadingPage = nullptr;
    engine::GameObject* menuAd = nullptr;
    engine::GameObject* ratePopup = nullptr;
    engine::GameObject* sharePopup = nullptr;
    engine::GameObject* freeGiftPopUp = nullptr;
    engine::GameObject* moreGamesPopup = nullptr;
    engine::GameObject* internalAdPopup = nullptr;
};

// Builds them inside one world build, so every field is set before the components wake.
PromoObjects BuildPromoObjects(engine::World& world, const PromoSetup& setup = {});

}  // namespace game
