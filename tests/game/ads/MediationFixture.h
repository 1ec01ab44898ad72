#pragma once
// The ad controller as the start scene builds it (with its popups and the configuration reader), the
// simulated networks at chances each test picks, no download (the configuration keeps the scene's
// values unless a test sets them), the store in memory, on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Links.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/IronSource.h"
#include "engine/services/VideoNet.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Analytics.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/AdScript.h"
#include "game/ads/ToastMessage.h"
#include "game/promo/InternalAdHandler.h"
#include "game/ads/QuillonXMLReader.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/PromoObjects.h"
#include "game/state/GameEnumsData.h"
#include "support/Consent.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace game {
// The controller's build switch and private state, for tests.
class AdScriptProbe {
public:
    static void SetTestingIds(AdScript& a, bool on) { a.isTestingIds = on; }
    static int Threshold(const AdScript& a) { return a.showAdFrom_Index; }
    static bool GateOpen(const AdScript& a) { return a.interstitials_.GateOpen(); }
    static bool RewardedRequested(const AdScript& a) { return a.rewarded_.RewardedRequested(); }
    static const engine::services::AdMobInterstitial* Interstitial(const AdScript& a) {
        return a.interstitials_.Interstitial();
    }
    static void RequestRewarded(AdScript& a) { a.rewarded_.RequestRewardBasedVideo(); }
};
}  // namespace game

namespace ads_testing {

using engine::services::AdNetworkRates;
using engine::services::AdSettings;

// Per network: fills every load, or never fills. Loads answer in half a second.
inline AdSettings Chances(bool admob, bool videoNet, bool ironSource) {
    AdSettings s;
    const auto rates = [](bool fills) {
        AdNetworkRates r;
        r.latency = 0.5;
        r.fill = fills ? 1 : 0;
        r.retrySeconds = 2;
        return r;
    };
    s.admob = rates(admob);
    s.videoNet = rates(videoNet);
    s.ironSource = rates(ironSource);
    s.interstitialSeconds = 1;
    s.rewardedSeconds = 2;
    s.skipAfterSeconds = 1;
    return s;
}

class MediationFixture : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        using namespace engine::platform;
        Settings::Load(std::filesystem::path(testing_support::ContentDir()) / "settings.json");
        AppIdentity::SetDataDir(dir.Path());
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        Reachability::Force(NetworkReachability::ReachableViaLocalAreaNetwork);
        Links::ClearOpened();
        game::GameEnumsData::adsOrder = 0;
        game::GameEnumsData::rewardedAdsOrder = 0;
        game::GameEnumsData::showAdFromIndex = 1;
        game::GameEnumsData::internalAdsOrder = 0;
        game::InternalAdHandler::internalAdIndex = 0;
    }
    void TearDown() override {
        worldOwner.reset();
        engine::store::PreferenceStore::SetCurrent(nullptr);
        engine::platform::Reachability::Force(std::nullopt);
        engine::platform::AppIdentity::SetDataDir({});
        engine::platform::Settings::Set(nlohmann::json::object());
    }

    // The start scene with the networks at `chances`, through its first frame, and a first launch's
    // privacy popup accepted: the networks have started.
    void Launch(AdSettings chances = Chances(true, true, true)) {
        LaunchAwaitingConsent(std::move(chances));
        testing_support::AcceptConsent();
    }
    // The same with the popup left up on a first launch: nothing of the networks has started.
    void LaunchAwaitingConsent(AdSettings chances = Chances(true, true, true)) {
        game::AddGameSystems(world, {.audioDevice = false, .ads = std::move(chances)});
        world.GetSystem<engine::net::HttpClient>()->SetOffline(true);
        networks = world.GetSystem<engine::services::AdNetworks>();
        analytics = world.GetSystem<engine::services::Analytics>();
        world.RegisterScene("Start", 0, [this](engine::World& w) {
            objects = game::BuildPromoObjects(w, {"http://127.0.0.1:9/AdsetupXML.xml"});
            if (afterBuild) afterBuild(objects);
        });
        world.RegisterScene("Menu", 1, [](engine::World& w) { w.CreateObject("Menu Marker"); });
        world.LoadSceneNow("Start");
        StepFrames(1);
    }

    game::AdScript& ads() { return *game::AdScript::_instance; }
    game::QuillonXMLReader& reader() { return *game::QuillonXMLReader::mee; }

    // What is on screen: a network's advert, "house" for the house advert, or "" for nothing.
    std::string OnScreen() const {
        if (const auto* overlay = networks->Showing()) return overlay->Current().network;
        if (objects.internalAdPopup && objects.internalAdPopup->ActiveSelf()) return "house";
        return "";
    }
    // Closes what is on screen as a player would: waits for the close button (a rewarded video to
    // its end, or to its skip button when `skip`), then presses it.
    void Dismiss(bool skip = false) {
        if (auto* overlay = networks->Showing()) {
            // A player gives up on an advert that never lets him go; so does the test, loudly.
            const double end = world.time.UnscaledNow() + 60;
            while (!(skip ? overlay->CanSkip() : overlay->CanClose()) && world.time.UnscaledNow() < end)
                world.Step(testing_support::kFrame);
            ASSERT_TRUE(skip ? overlay->CanSkip() : overlay->CanClose()) << "the advert cannot be closed";
            if (skip) overlay->Skip();
            else overlay->Close();
            StepFrames(2);
        } else if (objects.internalAdPopup && objects.internalAdPopup->ActiveSelf()) {
            objects.internalAdPopup->SetActive(false);
        }
    }
    // The last toast the player was shown.
    std::string Toast() {
        game::ToastMessage::instance->WaitForUiThread();
        return game::ToastMessage::instance->ToastString();
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->Recent())
            out.push_back(std::string(engine::services::Analytics::StatusName(e.status)) + " " + e.progression1 +
                          (e.progression2.empty() ? "" : " " + e.progression2));
        return out;
    }

    testing_support::TempDir dir;
    engine::services::AdNetworks* networks = nullptr;
    engine::services::Analytics* analytics = nullptr;
    std::function<void(game::PromoObjects&)> afterBuild;
    game::PromoObjects objects;
};

}  // namespace ads_testing
