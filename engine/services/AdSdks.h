#pragma once
// The three ad networks as the ad controller calls them, one interface per network (AdMob.h,
// VideoNet.h, IronSource.h). On the desktop the simulation (AdNetworks) stands behind them; a
// platform build puts its adapters behind the same interfaces and defines FindAdSdks beside them.
//
// What an adapter must do (android/README.md lists the manifest and Gradle entries the real networks
// need):
// - Calls come from the game's thread, in its frame loop. Make each SDK call on the platform's UI
//   thread and return at once: nothing the game calls waits for a network.
// - Every callback (the AdEvent members, VideoNetListener, the completion of AdMob::Initialize) is
//   raised on the game's thread from the frame loop, never from the SDK's thread and never inside the
//   call that caused it: queue it under a lock from the SDK's thread and drain the queue once a frame
//   (AdNetworks::PostFromAnyThread and its Frame are the desktop's form of that queue).
// - Load answers: AdMob onAdLoaded / onAdFailedToLoad; VideoNet OnVideoNetReady / OnVideoNetDidError;
//   ironSource onInterstitialAdReady / onInterstitialAdLoadFailed and
//   onRewardedVideoAvailabilityChanged. Show answers: opening/opened and started, rewarded (only for a
//   video watched to the end), closed; a show that fails (a stale advert after an hour, a failed play)
//   raises the network's show-failure callback (onAdFailedToShow, OnVideoNetDidError then
//   OnVideoNetDidFinish(Failed), onInterstitialAdShowFailed, onRewardedVideoAdShowFailed).
// - Tell each network the player's consent (SetConsent) before initialising it; the game initialises
//   none before the privacy popup was accepted on a first launch. The player may take the consent back
//   or give it again at any time (the settings page): SetConsent then comes while the network runs,
//   and every later load and show must follow it; where an SDK fixes personalisation when an advert
//   is loaded, drop the advert loaded before the change and load it afresh.
// - Raise onFullScreen(true) when a network's activity covers the game and onFullScreen(false) when
//   it has closed, before that advert's own close callbacks.
#include "engine/services/AdEvent.h"

namespace engine {
class World;
}

namespace engine::services {

class AdMob;
class VideoNet;
class IronSource;

class AdSdks {
public:
    virtual ~AdSdks() = default;
    virtual AdMob& admob() = 0;
    virtual VideoNet& videoNet() = 0;
    virtual IronSource& ironSource() = 0;

    // A network's full-screen advert covers the app (true), or has closed (false): raised from the
    // frame loop after the advert opened and before its own close callbacks.
    AdEvent<bool> onFullScreen;
};

// The networks of `world`; null when it has none. Defined beside the implementation linked in (the
// simulation's in AdNetworks.cpp).
AdSdks* FindAdSdks(const World& world);

}  // namespace engine::services
