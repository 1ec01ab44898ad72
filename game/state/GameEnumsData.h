#pragma once
// Static state of the advert kit for one run of the app, and names of several preference keys.
// Nothing here is an instance; the counters start at their initial values at every launch and are
// never stored.
#include <string_view>

namespace game {

class GameEnumsData {
public:
    // Once-only flags of the free gifts: string keys holding "true" or "false".
    static constexpr std::string_view isFbLike = "isFbLike";
    static constexpr std::string_view isShare = "isShare";
    static constexpr std::string_view isSubscribe = "isSubscribe";
    // Held for completeness: no part of the game reads or writes an entry under these names.
    static constexpr std::string_view isLevelUnlocked_GED = "isLevelUnlocked";
    static constexpr std::string_view vehicleBought_GED = "vehicleBought";
    static constexpr std::string_view RateSharePopupIndex = "RateSharePopupIndex";

    // Integer keys behind isRadeDone / isShareDone.
    static constexpr std::string_view rateDoneKey = "ratedone";
    static constexpr std::string_view shareDoneKey = "sharedone";
    // Integer key behind firstTime.
    static constexpr std::string_view privacyAcceptedKey = "firstTime";

    // 1 once the player has been sent to the store page to rate the game (absent: 0).
    static int isRadeDone();
    static void isRadeDone(int value);
    // 1 once the share sheet has been opened through the ad controller (absent: 0).
    static int isShareDone();
    static void isShareDone(int value);
    // 1 once the privacy consent popup has been accepted (absent: 0); the popup and the ad
    // controller's start-up both read it. 2 once the player took the consent back on the settings
    // page: the game goes on without it, and the popup does not ask again. Any other value asks.
    static constexpr int kConsentGiven = 1, kConsentWithdrawn = 2;
    static int firstTime();
    static void firstTime(int value);

    // Interstitial opportunity counter: starts at 1 each launch.
    static inline int showAdFromIndex = 1;
    // Cursors into the configured order lists of interstitials, rewarded videos and house adverts.
    static inline int adsOrder = 0;
    static inline int rewardedAdsOrder = 0;
    static inline int internalAdsOrder = 0;
};

}  // namespace game
