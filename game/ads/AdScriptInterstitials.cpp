// The ad controller's answer to the pages' reports: networks started and prepared, interstitials
// attempted on the result pages through a gate (internet, a start-from count, a spacing timer), and
// four priority chains, one per network code of the configured order, each falling back to the
// others and to the house advert.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/Analytics.h"
#include "engine/services/IronSource.h"
#include "game/ads/AdScript.h"
#include "game/promo/QuillonXMLReader.h"
#include "game/state/GameEnumsData.h"

namespace game {

using engine::services::Analytics;
using engine::services::ProgressionStatus;

namespace {
spdlog::logger& Log() { return engine::log::Get("Ads"); }

}  // namespace

// Positions run from 0 to 3 while the list comes from the configuration and may be shorter. With
// the list {0, 2}, position 1 gives 2 and position 2 gives none, so that turn shows nothing.
std::optional<float> AdScript::OrderCode(const std::vector<float>& order, int position) {
    if (position < 0 || position >= static_cast<int>(order.size())) return std::nullopt;
    return order[static_cast<size_t>(position)];
}

std::optional<float> AdScript::InterstitialDue() {
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    if (!reader) return std::nullopt;
    return OrderCode(reader->adsOrderData, GameEnumsData::adsOrder);
}

void AdScript::RunActions(myPage currentPage, int levelNo) {
    const std::string level = std::to_string(levelNo);
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    switch (currentPage) {
        case myPage::menu:
            // The threshold is read again on each menu visit, so a configuration that arrived
            // since the last one takes effect.
            ConvertToInt();
            CheckTestIds();
            // VideoNet is set up once per controller. If the world has no networks the flag stays
            // false, and the next menu visit tries again.
            if (!isVideoNetInitialized) {
                if (auto* networks = Networks()) {
                    // The listener is added before Initialize so that callbacks made while it
                    // starts are not lost; listening_ tells OnDestroy to remove it.
                    networks->videoNet().AddListener(this);
                    listening_ = true;
                    networks->videoNet().Initialize(videoNetID, isTestingIds);
                    InitializeRewardedAdEvents();
                    isVideoNetInitialized = true;
                }
            }
            Analytics::ProgressionEvent(ProgressionStatus::Start, "My_Menu" + level);
            break;
        case myPage::upgrade: Analytics::ProgressionEvent(ProgressionStatus::Start, "My_Upgrade" + level); break;
        case myPage::levelSelection:
            Analytics::ProgressionEvent(ProgressionStatus::Start, "My_Levelselection" + level);
            break;
        case myPage::inGame:
            PrepareNextNetwork();
            Analytics::ProgressionEvent(ProgressionStatus::Start, "My_InGame" + level);
            break;
        case myPage::levelComplete:
            if (reader) {
                // Only the attempt is delayed. Connection, count and spacing are judged when the
                // delay has run out, not when the page reports.
                Invoke("ShowAd", reader->LC_delay);
                QuillonXMLReader::mee->CheckRateSharePopUp(levelNo);
            } else {
                Log().warn("level complete reported without a configuration reader: no advert, no prompts");
            }
            Analytics::ProgressionEvent(ProgressionStatus::Complete, "My_LevelComplete" + level);
            break;
        case myPage::levelFail:
            if (reader) Invoke("ShowAd", reader->LF_Delay);
            else Log().warn("level fail reported without a configuration reader: no advert");
            Analytics::ProgressionEvent(ProgressionStatus::Fail, "My_LevelFail" + level);
            break;
        case myPage::PrelevelFail:
            Analytics::ProgressionEvent(ProgressionStatus::Fail, "My_PreLevelFail" + level);
            break;
    }
}

// At a game start: the network due at the next attempt gets its advert asked for now.
void AdScript::PrepareNextNetwork() {
    // An empty optional compares unequal to every number, so with no code due neither network is
    // asked. Codes 1 and 3 need no request here either.
    const std::optional<float> due = InterstitialDue();
    // Until the first AdMob request, the start-from count must have been reached, and
    // InitializeAllAds also refills the countdown. After that request, later ones skip the count
    // and leave the countdown alone.
    if (!requestOnlyOneTime) {
        if (due == 0.0f && GameEnumsData::showAdFromIndex >= showAdFrom_Index) InitializeAllAds();
    } else if (due == 0.0f) {
        RequestInterstitialAds();
    }
    if (due == 2.0f) LoadIronSourceAd();
}

// The checks run in a fixed order: connection, start-from count, spacing. The first two count a
// refused attempt, so offline attempts also bring the threshold nearer.
void AdScript::ShowAd() {
    if (!InternetRechability()) {
        ++GameEnumsData::showAdFromIndex;
        Log().info("interstitial attempt offline: counted ({})", GameEnumsData::showAdFromIndex);
        return;
    }
    // With a threshold of 3 and a count of 0, three attempts are only counted and the fourth goes
    // on to the spacing check.
    if (GameEnumsData::showAdFromIndex < showAdFrom_Index) {
        ++GameEnumsData::showAdFromIndex;
        Log().info("interstitial attempt below the start-from count {}: counted", showAdFrom_Index);
        return;
    }
    // An attempt inside the spacing is dropped: it is neither counted nor queued, and the order
    // position stays where it is.
    if (!istimerShowAd) {
        Log().info("interstitial attempt within the spacing ({} s left): nothing", admobTimer);
        return;
    }
    // The gate closes before a chain is chosen, so the spacing applies even if that chain finds
    // nothing to show.
    istimerShowAd = false;
    StartSequence("Timer", Timer());
    const std::optional<float> due = InterstitialDue();
    Log().info("interstitial attempt at position {}: code {}", GameEnumsData::adsOrder,
               due ? fmt::format("{:g}", *due) : std::string("none"));
    if (due == 0.0f) Priority_Admob();
    else if (due == 1.0f) Priority_VideoNet();
    else if (due == 2.0f) Priority_IronSourceAds();
    else if (due == 3.0f) Priority_InternalAds();
    // The position moves on whether or not an advert appeared, going 0, 1, 2, 3 and back to 0, so
    // a network without an advert does not hold up the next one.
    if (++GameEnumsData::adsOrder >= 4) GameEnumsData::adsOrder = 0;
}

// Each round waits one second and starts the next until the count reaches zero. From 3, the rounds
// leave 2, 1 and 0; the third opens the gate and refills the count from AdtoAdDelay for the next
// attempt.
engine::Sequence AdScript::Timer() {
    co_await engine::WaitSeconds{1};
    --admobTimer;
    if (admobTimer > 0) {
        StartSequence("Timer", Timer());
        istimerShowAd = false;
    } else {
        // This round is the only one running (the next is started only above), so nothing is left
        // to stop: the countdown ends with it.
        istimerShowAd = true;
        admobTimer = AdtoAdDelay;
    }
}

bool AdScript::AdmobInterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }

bool AdScript::VideoNetReady(const std::string& placement) const {
    const auto* networks = world().GetSystem<engine::services::AdNetworks>();
    return networks && networks->videoNet().IsReady(placement);
}

bool AdScript::IronSourceInterstitialReady() const {
    const auto* networks = world().GetSystem<engine::services::AdNetworks>();
    return networks && networks->ironSource().IsInterstitialReady();
}

// The division is done on whole numbers before the conversion, so a delay of 45 gives 22 seconds,
// not 22.5.
float AdScript::HalfTheDelay() const { return static_cast<float>(AdtoAdDelay / 2); }

// Nothing is started unless a reader exists and has internalAdsActive at 1, so chains can call
// this as their last resort without checking first.
void AdScript::HouseAdvertAfter(float seconds) {
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    if (reader && reader->internalAdsActive == 1) StartSequence("ShowInternalAd", ShowInternalAd(seconds));
}

void AdScript::Priority_Admob() {
    // A non-null interstitial means one has been requested before, even if it is still loading or
    // was already shown. That case makes no new AdMob request here; the path below handles the
    // first one.
    if (interstitial) {
        if (AdmobInterstitialLoaded()) {
            ShowAdmobAdd();
            if (!VideoNetReady(videoNetVideoAd)) {
                LoadIronSourceAd();
                // The second call does nothing while the first request is still marked as
                // outstanding. It matters if that ironSource advert has been shown in the
                // meantime, because the flag is then clear and another is asked for.
                Invoke("LoadIronSourceAd", HalfTheDelay());
            }
        } else if (VideoNetReady(videoNetVideoAd)) {
            ShowVideoNetAd();
        } else {
            HouseAdvertAfter(1);
        }
        return;
    }
    // Dividing by 1.4 places the request inside the spacing: with a delay of 70 it goes out after
    // 50 seconds, leaving about 20 for loading before the next attempt is allowed.
    Invoke("RequestInterstitialAds", static_cast<float>(AdtoAdDelay) / 1.4f);
    if (VideoNetReady(videoNetVideoAd)) {
        ShowVideoNetAd();
    } else if (IronSourceInterstitialReady()) {
        ShowIronSourceAd();
    } else {
        LoadIronSourceAd();
        HouseAdvertAfter(2);
    }
}

void AdScript::Priority_VideoNet() {
    if (VideoNetReady(videoNetVideoAd)) {
        ShowVideoNetAd();
    } else if (IronSourceInterstitialReady()) {
        ShowIronSourceAd();
        // This remembers that ironSource stood in for VideoNet, so the next ironSource turn passes
        // over it once in favour of the other networks.
        shownIronSourceAlterToVideoNet = true;
        Invoke("RequestInterstitialAds", HalfTheDelay());
    } else {
        HouseAdvertAfter(0);
    }
}

void AdScript::Priority_IronSourceAds() {
    if (IronSourceInterstitialReady() && !shownIronSourceAlterToVideoNet) {
        ShowIronSourceAd();
        const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
        if (reader && reader->internalAdsActive == 0) Invoke("RequestInterstitialAds", HalfTheDelay());
        return;
    }
    // Clearing the flag here limits the skip to a single turn. It is also cleared when ironSource
    // merely had nothing ready.
    shownIronSourceAlterToVideoNet = false;
    // Without an AdMob interstitial VideoNet is not tried: the house advert follows at once.
    if (AdmobInterstitialLoaded()) ShowAdmobAdd();
    else if (interstitial && VideoNetReady(videoNetVideoAd)) ShowVideoNetAd();
    else HouseAdvertAfter(1);
}

void AdScript::Priority_InternalAds() {
    const QuillonXMLReader* reader = QuillonXMLReader::mee.Get();
    // The check is repeated here, although HouseAdvertAfter makes it too, because it decides
    // whether the other networks are tried at all.
    if (reader && reader->internalAdsActive == 1) HouseAdvertAfter(1);
    else if (AdmobInterstitialLoaded()) ShowAdmobAdd();
    else if (VideoNetReady(videoNetVideoAd)) ShowVideoNetAd();
}

// The caller must have seen AdmobInterstitialLoaded return true, since interstitial is used
// without a null check.
void AdScript::ShowAdmobAdd() {
    interstitial->Show();
    // The queue shares ownership, so the shown advert stays alive when RequestInterstitialAds
    // replaces interstitial before the ten seconds are over.
    shownInterstitials_.push_back(interstitial);
    Invoke("DestroyAdmob", 10);
    isAdmobInterstitialAdLoaded = false;
}

// Each show schedules one call with the same delay, so calls fall due in the order of the shows
// and the front entry is the matching one.
void AdScript::DestroyAdmob() {
    if (shownInterstitials_.empty()) return;
    shownInterstitials_.front()->Destroy();
    shownInterstitials_.pop_front();
}

void AdScript::ShowVideoNetAd() {
    if (auto* networks = Networks()) networks->videoNet().Show(videoNetVideoAd);
}

void AdScript::ShowIronSourceAd() {
    if (auto* networks = Networks()) networks->ironSource().ShowInterstitial();
    isIronSourceAdLoaded = false;
}

void AdScript::LoadIronSourceAd() {
    // The flag marks a request, not an arrival, so repeated calls before the advert is shown do
    // not ask again.
    if (isIronSourceAdLoaded) return;
    auto* networks = Networks();
    if (!networks) return;
    networks->ironSource().LoadInterstitial();
    isIronSourceAdLoaded = true;
}

engine::Sequence AdScript::ShowInternalAd(float _delay) {
    co_await engine::WaitSeconds{_delay};
    // The popup is tested after the wait, since it may have gone away in between.
    if (internalAdPopup) internalAdPopup->SetActive(true);
    else Log().warn("internalAdPopup is not set; no house advert");
}

void AdScript::RequestInterstitialAds() {
    if (!InternetRechability() || isAdmobInterstitialAdLoaded) return;
    auto* networks = Networks();
    if (!networks) return;
    // The member moves to the new advert at once, before it has loaded, so AdmobInterstitialLoaded
    // reports on this one from here on.
    interstitial = networks->admob().CreateInterstitial(admobID);
    const auto guard = lifeToken();
    interstitial->onAdLoaded.Subscribe([] { Log().info("HandleOnAdLoaded"); }, guard);
    interstitial->onAdFailedToLoad.Subscribe(
        [](const std::string& message) { Log().info("HandleOnAdFailedToLoad: {}", message); }, guard);
    interstitial->onAdOpening.Subscribe([] { Log().info("HandleOnAdOpened"); }, guard);
    interstitial->onAdClosed.Subscribe([] { Log().info("HandleOnAdClosed"); }, guard);
    interstitial->onAdLeavingApplication.Subscribe([] { Log().info("HandleOnAdLeavingApplication"); }, guard);
    interstitial->onAdClosed.Subscribe([] { Log().info("Interstitial_OnAdClosed"); }, guard);
    // Loading starts after the handlers are attached, so a quick result is still logged.
    interstitial->LoadAd(engine::services::AdRequest{});
    isAdmobInterstitialAdLoaded = true;
    // From now on PrepareNextNetwork takes its later-request branch.
    requestOnlyOneTime = true;
}

// These callbacks only log; the chains ask VideoNet whether a placement is ready at the moment of
// the attempt.
void AdScript::OnVideoNetReady(const std::string& placementId) { Log().info("OnVideoNetReady {}", placementId); }

void AdScript::OnVideoNetDidError(const std::string& message) { Log().info("OnVideoNetDidError {}", message); }

void AdScript::OnVideoNetDidStart(const std::string& placementId) { Log().info("OnVideoNetDidStart {}", placementId); }

}  // namespace game
