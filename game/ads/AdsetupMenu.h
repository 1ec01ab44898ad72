#pragma once
// The ad test scene's buttons that call single operations of the ad controller, writing what they
// did to the controller's status line.
#include "engine/core/Component.h"

namespace game {

class AdsetupMenu : public engine::Component {
public:
    AdsetupMenu();

    void RequestAdmobInterstial();  // only says so: the controller asks AdMob itself
    void ShowAdmobInterstial();     // the whole interstitial attempt: gate and chain
    void ShowVideoNetAd();
    void ShowVideoNetRewardedAd();
    void LoadIronSource();
    void ShowIronSource();
    void InitializeIronSourceIds() {}
    void ValidateIronSourceAd() {}
    void ShowIronSourceRewardedVideo() {}

protected:
    void Start() override;
};

}  // namespace game
