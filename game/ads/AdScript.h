#pragma once
// The ad controller: one component in the start scene that lives for the whole run (its object
// survives scene loads, with the popups it owns). It starts the three ad networks, runs the hand-over
// from the start scene to the menu with the optional full-screen menu advert, answers the pages'
// reports with interstitials (AdScriptInterstitials.cpp) and the rewarded-video buttons with videos
// (AdScriptRewarded.cpp), opens the exit page on the back key and the promotion popups, rates and
// shares the game, and is reached everywhere through `_instance`.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/services/VideoNet.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frontend/AccountLinks.h"

namespace engine::services {
class AdNetworks;
class AdMobInterstitial;
class AdMobRewardedVideo;
}  // namespace engine::services

namespace game {

// Told whether a rewarded video paid.
using RewardVideoCallBack = std::function<void(bool rewarded)>;

class AdScript : public engine::Component, public engine::services::VideoNetListener {
public:
    // The page a report comes from.
    enum class myPage {
        menu = 0,
        upgrade = 1,
        levelSelection = 2,
        inGame = 3,
        levelComplete = 4,
        levelFail = 5,
        PrelevelFail = 6
    };

    AdScript();
    ~AdScript() override;

    accountEnum account = accountEnum::vovovuvovedu;  // the publishing account: picks the policy and store links

private:
    // Fixed when the game is built (cmake -DSKYWAY_TESTING_AD_IDS=ON): the networks' test identifiers.
    bool isTestingIds = false;

public:
    static inline engine::Ref<AdScript> _instance;  // set when the controller is created

    // The networks' identifiers; the scene fills them from the "ads" settings.
    std::string admobID;
    std::string admobRewardedID;
    std::string videoNetID;

private:
    std::string videoNetVideoAd = engine::services::VideoNet::kInterstitialPlacement;
    std::string videoNetRewardedVideoAd = engine::services::VideoNet::kRewardedPlacement;

public:
    std::string ironSourceID;

    int AdtoAdDelay = 0;       // seconds between two interstitials; the configuration's "adDelay" replaces it
    float menuAdDelay = 1.2f;  // seconds from loading the menu scene to showing the menu advert

private:
    int admobTimer = 0;         // whole seconds left of the spacing between two interstitials
    bool istimerShowAd = true;  // an interstitial may be attempted now

public:
    std::string gameLink;  // this game's store page, made from the package identifier at creation

    engine::Ref<engine::GameObject> loadingPage;  // the start scene's loading page
    engine::Ref<engine::GameObject> MenuAd;
    engine::Ref<engine::GameObject> exitPopUp;
    engine::Ref<engine::GameObject> ratePopup;
    engine::Ref<engine::GameObject> sharePopup;
    engine::Ref<engine::GameObject> moreGamesPopup;
    engine::Ref<engine::GameObject> freeGiftPopUp;
    engine::Ref<engine::GameObject> internalAdPopup;  // the house interstitial
    engine::Ref<engine::GameObject> privacyPopup;
    // The pictures the configuration reader fills from its downloads.
    engine::Ref<engine::ui::Image> MoreGamesImg1;
    engine::Ref<engine::ui::Image> MoreGamesImg2;
    engine::Ref<engine::ui::Image> MenuAdImage;
    engine::Ref<engine::ui::Image> ExitAdImage;
    std::string gameName = "Skyway Stunts";  // the app's display name replaces it on the first frame
    int videoRewardCoins = 500;              // coins advertised for watching a rewarded video
    engine::Ref<engine::ui::Text> debugTxt;  // the ad test scene's status line

private:
    engine::services::AdMobRewardedVideo* rewardBasedVideo = nullptr;  // taken at the first menu visit

public:
    engine::ui::SpritePtr dummyMenuAd;  // shown when the menu advert's picture never arrived
    engine::ui::SpritePtr dummyExitAd;  // likewise for the exit advert

private:
    int showAdFrom_Index = 0;               // the configuration's start-from threshold
    bool requestOnlyOneTime = false;        // an AdMob interstitial was requested in this run
    bool admobRewardedAdRequested = false;  // an AdMob rewarded video is asked for and has not closed
    bool isVideoNetInitialized = false;
    static inline bool shownIronSourceAlterToVideoNet = false;  // the VideoNet chain last showed ironSource

public:
    static inline bool isIronSourceAdLoaded = false;  // an ironSource interstitial is asked for, not shown

private:
    std::shared_ptr<engine::services::AdMobInterstitial> interstitial;  // the newest AdMob interstitial

public:
    static inline bool isAdmobInterstitialAdLoaded = false;  // an AdMob interstitial is asked for, not shown

    RewardVideoCallBack rewardSuccessEvent;  // told true once per rewarded video watched to the end

    // --- start-up and the hand-over to the menu ----------------------------------------------------
    // True when the internet is reachable by carrier data or local network; read afresh each call.
    bool InternetRechability() const;
    void InitIronSourceIds();
    // Online: asks AdMob for an interstitial and restarts the spacing countdown.
    void InitializeAllAds();
    // Start-scene hand-over: CheckMenuAd (deferred by name) -> LoadNextScene -> OpenMenuScene, then
    // ShowMenuAd after menuAdDelay.
    void CheckMenuAd();
    void LoadNextScene();
    void OpenMenuScene();
    void ShowMenuAd();
    void ShowToast(const std::string& str);

    // --- promotion ---------------------------------------------------------------------------------
    void RateApp();
    void Share();
    void ShowRatePopup();
    void ShowSharePopup();
    void ShowMoreGames();
    void ShowFreeGiftPopUp();
    void VelmoraLink();
    void DraxwellLink();
    // Social hooks with nothing behind them.
    void FacebookShareSDK() {}
    void FacebookInvite() {}
    void FBLogin() {}
    void FacebookLogOut() {}

    // --- pages and interstitials -------------------------------------------------------------------
    // A page reports itself when shown: networks are started and prepared, an interstitial is
    // scheduled on the result pages, and the page's analytics event is sent.
    void RunActions(myPage currentPage, int levelNo);
    // One interstitial attempt: the gate (internet, start-from count, spacing), then the chain due.
    void ShowAd();
    void ShowVideoNetAd();

    // --- rewarded videos ---------------------------------------------------------------------------
    // The rewarded-video button: the chain of the network due, falling back to the other two.
    void ShowRewardedVideo();
    // VideoNet's rewarded placement, untested and outside the chains (the free gift's video).
    void ShowVideoNetRewardedAd();
    void ShowAdmobRewardedAd();

    // VideoNet's listener.
    void OnVideoNetReady(const std::string& placementId) override;
    void OnVideoNetDidError(const std::string& message) override;
    void OnVideoNetDidStart(const std::string& placementId) override;
    void OnVideoNetDidFinish(const std::string& placementId, engine::services::ShowResult showResult) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class AdScriptProbe;  // tests: the build switch and the private counters

    engine::services::AdNetworks* Networks() const;
    // The network code at `position` of an order list; none past its end, which selects no chain.
    static std::optional<float> OrderCode(const std::vector<float>& order, int position);
    static std::optional<float> InterstitialDue();
    static std::optional<float> RewardedDue();
    void CloseAllPopUps();
    void PreferenceKeysSet();
    void CheckTestIds();
    void ConvertToInt();
    void RegisterIronSourceEvents();
    void PrepareNextNetwork();

    // Interstitial chains and steps.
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
    bool VideoNetReady(const std::string& placement) const;
    bool IronSourceInterstitialReady() const;
    float HalfTheDelay() const;

    // Rewarded chains and steps.
    void Priority_Admob_Reward();
    void Priority_VideoNet_Reward();
    void Priority_IronSource_Reward();
    void VideoSuccessEvent();
    void RequestRewardBasedVideo();
    void InitializeRewardedAdEvents();
    bool AdmobRewardedLoaded() const;
    bool IronSourceRewardedAvailable() const;
    void ShowAdmobRewarded();
    void ShowIronSourceRewarded();

    // The AdMob interstitials shown and not yet freed, oldest first: DestroyAdmob frees the one it
    // was scheduled for, never a newer one still waiting to be shown.
    std::deque<std::shared_ptr<engine::services::AdMobInterstitial>> shownInterstitials_;
    bool listening_ = false;  // registered as VideoNet's listener
};

}  // namespace game
