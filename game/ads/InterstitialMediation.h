#pragma once
// Interstitials: the result pages' attempts pass a gate (internet, a start-from count, a spacing timer)
// and run one of four priority chains, one per network code of the configured order, each falling
// back to the others and to the house advert. At each game start the network due next gets its advert
// asked for. Held by the ad controller, which forwards the pages' reports and deferred calls here.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/ads/AdHost.h"
#include "game/ads/LoadBackoff.h"

namespace engine::services {
class AdMobInterstitial;
}

namespace game {

class InterstitialMediation {
public:
    // The holder's fields this piece reads, live (set in the scene, replaced by the configuration or
    // by the test identifiers).
    struct Fields {
        const int& AdtoAdDelay;
        const std::string& admobID;
        const std::string& videoNetVideoAd;
        const int& showAdFrom_Index;
        const engine::Ref<engine::GameObject>& internalAdPopup;
    };

    InterstitialMediation(AdHost& host, Fields fields);

    // "ShowAd", "RequestInterstitialAds", "LoadIronSourceAd", "DestroyAdmob", and the ends of the
    // load backoffs "AdmobBackoffEnds", "IronSourceBackoffEnds".
    void RegisterCalls(const AddCall& add);
    // The run's network flags start afresh (one controller per launch).
    static void ResetRun();
    // ironSource's interstitial callbacks: logged; a failed load starts its backoff.
    void RegisterIronSourceEvents();
    // The spacing countdown restarts at AdtoAdDelay with the gate open.
    void ArmTimer();

    // Online: asks AdMob for an interstitial and restarts the spacing countdown.
    void InitializeAllAds();
    // At a game start: the network due at the next attempt gets its advert asked for now.
    void PrepareNextNetwork();
    // One attempt: the gate, then the chain due.
    void ShowAd();
    void ShowVideoNetAd();

    bool GateOpen() const { return istimerShowAd; }
    const engine::services::AdMobInterstitial* Interstitial() const { return interstitial.get(); }

    static inline bool isIronSourceAdLoaded = false;         // an ironSource interstitial is asked for, not shown
    static inline bool isAdmobInterstitialAdLoaded = false;  // an AdMob interstitial is asked for, not shown

private:
    std::optional<float> InterstitialDue() const;
    void Priority_Admob();
    void Priority_VideoNet();
    void Priority_IronSourceAds();
    void Priority_InternalAds();
    void ShowAdmobAdd();
    void ShowIronSourceAd();
    void LoadIronSourceAd();
    void RequestInterstitialAds();
    void DestroyAdmob();
    void HouseAdvertAfter(float seconds);
    engine::Sequence ShowInternalAd(float _delay);
    engine::Sequence Timer();
    bool AdmobInterstitialLoaded() const;
    bool VideoNetReady() const;
    bool IronSourceInterstitialReady() const;
    float HalfTheDelay() const;
    int InternalAdsActive() const;
    // A failed load keeps its network's request flag set (no new request) only until its backoff ends.
    void AdmobBackoffEnds();
    void IronSourceBackoffEnds();

    AdHost& host_;
    Fields f_;

    int admobTimer = 0;               // whole seconds left of the spacing between two interstitials
    bool istimerShowAd = true;        // an interstitial may be attempted now
    bool requestOnlyOneTime = false;  // an AdMob interstitial was requested in this run
    static inline bool shownIronSourceAlterToVideoNet = false;          // the VideoNet chain last showed ironSource
    std::shared_ptr<engine::services::AdMobInterstitial> interstitial;  // the newest AdMob interstitial
    // The AdMob interstitials shown and not yet freed, oldest first: DestroyAdmob frees the one it
    // was scheduled for, never a newer one still waiting to be shown.
    std::deque<std::shared_ptr<engine::services::AdMobInterstitial>> shownInterstitials_;
    LoadBackoff admobBackoff_{1};
    LoadBackoff ironSourceBackoff_{2};
    const engine::services::AdMobInterstitial* admobFailed_ = nullptr;  // the interstitial whose load failed
    int ironSourceLoads_ = 0;  // load requests made, so a backoff ends only the load that failed
    int ironSourceFailedLoad_ = -1;
};

}  // namespace game
