#pragma once
// What the ad controller's pieces (interstitial and rewarded mediation, the promotion popups, the
// menu hand-over) ask of the component that holds them. Deferred calls and timed sequences run on that
// component, so their names are the holder's: a piece lists its callable methods in RegisterCalls and
// the holder registers them under the same names. Tests hold a piece in a small component of their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine::services {
class AdSdks;
}

namespace game {

// The downloaded configuration's values the ad pieces read, as they stand at the call.
struct AdConfig {
    std::vector<float> adsOrderData{};
    std::vector<float> rewardedAdsOrderData{};
    int internalAdsActive = 0;
    int MenuAdActive = 0;
    int moreGamesIconsActive = 0;
};

// Registers one method callable by name on the holder.
using AddCall = std::function<void(std::string name, std::function<void()> method)>;

class AdHost {
public:
    virtual ~AdHost() = default;

    // The networks; null (and a log line) in a world without them.
    virtual engine::services::AdSdks* Networks() const = 0;
    virtual bool InternetRechability() const = 0;
    virtual void ShowToast(const std::string& str) = 0;
    // The configuration; none before the configuration reader exists.
    virtual std::optional<AdConfig> Configuration() const = 0;

    // A deferred call of a registered method, in game seconds.
    virtual void Defer(std::string_view method, float delaySeconds) = 0;
    virtual void RunSequence(std::string name, engine::Sequence sequence) = 0;
    // Subscriptions to the networks' events end with this token.
    virtual std::shared_ptr<engine::LifeToken> Guard() const = 0;

    // The share sheet; false when it cannot open.
    virtual bool ShareGame() = 0;
    // Loads the menu scene (build index 1).
    virtual void LoadMenuScene() = 0;
    // Reached once per rewarded video watched to the end, by whichever network showed it.
    virtual void RewardedVideoWatched() = 0;
};

// Network code at `position` of an order list; none past its end (which selects no chain).
std::optional<float> OrderCode(const std::vector<float>& order, int position);

// Shows a popup the scene may have left unset; an unset one is skipped with a line on the log.
void ShowPopup(const engine::Ref<engine::GameObject>& popup, const char* name);

}  // namespace game
