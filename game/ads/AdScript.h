#pragma once
// The ad controller: one component in the start scene that lives for the whole run (its object
// survives scene loads, with the popups it owns). It starts the three ad networks and answers the
// pages' reports, and is reached everywhere through `_instance`. The work is done by four pieces it
// holds, each with its own file: interstitial mediation, rewarded mediation, the promotion popups and
// prompts, and the start scene's hand-over to the menu. The controller keeps every field and
// operation by its name and forwards to them; its deferred calls by name run the pieces' steps.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/services/VideoNet.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/AdHost.h"
#include "game/ads/InterstitialMediation.h"
#include "game/ads/MenuHandOver.h"
#include "game/ads/PromotionPopups.h"
#include "game/ads/RewardedMediation.h"
#include "game/ads/AccountLinks.h"

namespace game {

// Told whether a rewarded video paid.
using RewardVideoCallBack = std::function<void(bool rewarded)>;

class AdScript : public engine::Component, public engine::services::VideoNetListener, private AdHost {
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
    // admobTimer and istimerShowAd, the spacing countdown, live in the interstitial piece.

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
    int videoRewardCoins = 500;              // coins paid for each rewarded video watched to the end
    engine::Ref<engine::ui::Text> debugTxt;  // the ad test scene's status line
    // rewardBasedVideo, the AdMob rewarded-video handle, lives in the rewarded piece.

    engine::ui::SpritePtr dummyMenuAd;  // shown when the menu advert's picture never arrived
    engine::ui::SpritePtr dummyExitAd;  // likewise for the exit advert

private:
    int showAdFrom_Index = 0;  // the configuration's start-from threshold
    bool isVideoNetInitialized = false;
    // requestOnlyOneTime, shownIronSourceAlterToVideoNet and interstitial live in the interstitial
    // piece, admobRewardedAdRequested in the rewarded piece.

public:
    // An ironSource interstitial is asked for and not shown (the interstitial piece's flag).
    static inline bool& isIronSourceAdLoaded = InterstitialMediation::isIronSourceAdLoaded;
    // An AdMob interstitial is asked for and not shown (likewise).
    static inline bool& isAdmobInterstitialAdLoaded = InterstitialMediation::isAdmobInterstitialAdLoaded;

    RewardVideoCallBack rewardSuccessEvent;  // told true once per rewarded video watched to the end

    // --- start-up and the hand-over to the menu ----------------------------------------------------
    // True when the internet is reachable by carrier data or local network; read afresh each call.
    bool InternetRechability() const override;
    void InitIronSourceIds();
    // Online: asks AdMob for an interstitial and restarts the spacing countdown.
    void InitializeAllAds() { interstitials_.InitializeAllAds(); }
    // Start-scene hand-over: CheckMenuAd (deferred by name) -> LoadNextScene -> OpenMenuScene, then
    // ShowMenuAd after menuAdDelay.
    void CheckMenuAd() { handOver_.CheckMenuAd(); }
    void LoadNextScene() { handOver_.LoadNextScene(); }
    void OpenMenuScene() { handOver_.OpenMenuScene(); }
    void ShowMenuAd() { handOver_.ShowMenuAd(); }
    void ShowToast(const std::string& str) override;
    // The privacy popup's answer on a first launch. Until it is accepted no network is started or
    // asked for anything and the analytics hold their events; accepting starts the networks (told
    // the consent first) and collects the held events, declining drops them.
    void ConsentAnswered(bool accepted);
    // The player gave the consent or took it back later (the settings page; the caller stores it).
    // Taken back: the analytics collect and send nothing more and drop what waits to be sent, and
    // each network is told at once, so its next load and show are not personalised. Given again:
    // as accepting the popup.
    void ConsentChanged(bool granted);
    bool ConsentGiven() const { return consented_; }

    // --- promotion ---------------------------------------------------------------------------------
    void RateApp() { popups_.RateApp(); }
    void Share() { popups_.Share(); }
    void ShowRatePopup() { popups_.ShowRatePopup(); }
    void ShowSharePopup() { popups_.ShowSharePopup(); }
    void ShowMoreGames() { popups_.ShowMoreGames(); }
    void ShowFreeGiftPopUp() { popups_.ShowFreeGiftPopUp(); }
    void VelmoraLink() { popups_.VelmoraLink(); }
    void DraxwellLink() { popups_.DraxwellLink(); }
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
    void ShowAd() { interstitials_.ShowAd(); }
    void ShowVideoNetAd() { interstitials_.ShowVideoNetAd(); }

    // --- rewarded videos ---------------------------------------------------------------------------
    // The rewarded-video button: the chain of the network due, falling back to the other two.
    void ShowRewardedVideo() { rewarded_.ShowRewardedVideo(); }
    // VideoNet's rewarded placement, untested and outside the chains (the free gift's video).
    void ShowVideoNetRewardedAd() { rewarded_.ShowVideoNetRewardedAd(); }
    void ShowAdmobRewardedAd() { rewarded_.ShowAdmobRewardedAd(); }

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

    void CloseAllPopUps();
    void PreferenceKeysSet();
    void CheckTestIds();
    void ConvertToInt();
    void RegisterIronSourceEvents();
    // Tells each network the consent, initialises AdMob and ironSource, and VideoNet once the menu
    // has been visited: the first frame's start of the networks, after the consent.
    void StartNetworks();
    void TellNetworks(engine::services::AdSdks& networks) const;
    void InitializeVideoNet();
    // The game stands still under a network's full-screen advert, as a phone's game does when the
    // advert's activity covers it: time scale 0 and sounds held, both given back when it closes.
    // Not the app's pause: no reminders are scheduled.
    void OnFullScreen(bool covered);

    // What the pieces ask of their holder.
    engine::services::AdSdks* Networks() const override;
    std::optional<AdConfig> Configuration() const override;
    void Defer(std::string_view method, float delaySeconds) override { Invoke(method, delaySeconds); }
    void RunSequence(std::string name, engine::Sequence sequence) override {
        StartSequence(std::move(name), std::move(sequence));
    }
    std::shared_ptr<engine::LifeToken> Guard() const override { return lifeToken(); }
    bool ShareGame() override;
    void LoadMenuScene() override;
    void RewardedVideoWatched() override;

    InterstitialMediation interstitials_{*this,
                                         {AdtoAdDelay, admobID, videoNetVideoAd, showAdFrom_Index, internalAdPopup}};
    RewardedMediation rewarded_{*this, {admobRewardedID, videoNetRewardedVideoAd}};
    PromotionPopups popups_{
        *this, {exitPopUp, ratePopup, sharePopup, moreGamesPopup, freeGiftPopUp, ExitAdImage, dummyExitAd, gameLink}};
    MenuHandOver handOver_{*this, {loadingPage, MenuAd, MenuAdImage, dummyMenuAd, menuAdDelay}};
    bool listening_ = false;  // registered as VideoNet's listener
    bool consented_ = false;  // the player accepted the privacy popup, now or on a past launch
    // The player has answered: accepted, or withdrew the consent later (the networks then run,
    // told no consent).
    bool answered_ = false;
    bool firstFrameDone_ = false;
    bool networksStarted_ = false;
    bool menuVisited_ = false;
    std::optional<float> scaleUnderAdvert_;  // the time scale an advert's cover took away
};

}  // namespace game
