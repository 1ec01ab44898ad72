// Interstitials shown per network over whole play-throughs: 40 players (seeds 1-40) each play 24
// levels at the shipped rates of content/ad-networks.json, with the scene's configuration values
// (no document served). A level is what the ad controller sees of it: the game's start, 60 s of play,
// its result page (one in four a failure), the result's advert closed as a player closes it, and the
// car page. The counters are the shows per network in the first and in the second twelve levels,
// summed over the 40 players, and how many players end with AdMob blocked (an interstitial asked for
// whose load failed). Run: ./build/bench_AdPlaythroughs
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/services/AdMob.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSettings.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "game/ads/AdScript.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/PromoObjects.h"
#include "game/state/GameEnumsData.h"
#include "support/ContentDir.h"

namespace {

constexpr int kPlayers = 40;
constexpr int kLevels = 24;
constexpr double kStep = 0.05;

struct Tally {
    std::map<std::string, int> firstHalf, secondHalf;
    int admobBlockedAtEnd = 0;
};

void PlayThrough(uint32_t seed, Tally& tally) {
    using namespace engine;
    game::GameEnumsData::adsOrder = 0;
    game::GameEnumsData::rewardedAdsOrder = 0;
    game::GameEnumsData::showAdFromIndex = 1;
    store::PreferenceStore::SetCurrent(store::PreferenceStore::OpenInMemory());
    store::Prefs::SetInt("firstTime", 1);  // a player who accepted the privacy popup before
    const std::filesystem::path content = testing_support::ContentDir();
    services::AdSettings rates = services::AdSettings::Resolve(content / services::AdSettings::kFileName, {}, "", "");
    rates.seed = seed;

    World world;
    game::AddGameSystems(world, {.audioDevice = false, .ads = rates});
    world.GetSystem<net::HttpClient>()->SetOffline(true);
    auto* networks = world.GetSystem<services::AdNetworks>();
    game::PromoObjects objects;
    world.RegisterScene("Start", 0, [&](World& w) { objects = game::BuildPromoObjects(w, {"http://127.0.0.1:9/x"}); });
    world.RegisterScene("Menu", 1, [](World& w) { w.CreateObject("Menu"); });
    world.LoadSceneNow("Start");
    const auto step = [&](double seconds) {
        for (double t = 0; t < seconds; t += kStep) world.Step(kStep);
    };
    step(1);
    game::AdScript& ads = *game::AdScript::_instance;
    std::mt19937 outcomes(seed);
    std::string onScreen;  // what was showing at the last step, so each show counts once
    const auto watch = [&](int level, double seconds) {
        for (double t = 0; t < seconds; t += kStep) {
            world.Step(kStep);
            std::string now;
            if (auto* overlay = networks->Showing()) {
                now = overlay->Current().network;
                if (overlay->CanClose()) overlay->Close();
            } else if (objects.internalAdPopup && objects.internalAdPopup->ActiveSelf()) {
                now = "house";
                objects.internalAdPopup->SetActive(false);
            }
            if (!now.empty() && now != onScreen) ++(level <= kLevels / 2 ? tally.firstHalf : tally.secondHalf)[now];
            onScreen = now;
        }
    };
    ads.RunActions(game::AdScript::myPage::menu, 1);
    for (int level = 1; level <= kLevels; ++level) {
        ads.RunActions(game::AdScript::myPage::inGame, level);
        watch(level, 60);
        const bool failed = outcomes() % 4 == 0;
        ads.RunActions(failed ? game::AdScript::myPage::levelFail : game::AdScript::myPage::levelComplete, level);
        watch(level, 12);
        ads.RunActions(game::AdScript::myPage::upgrade, 1);
        watch(level, 5);
    }
    if (game::AdScript::isAdmobInterstitialAdLoaded) ++tally.admobBlockedAtEnd;
    store::PreferenceStore::SetCurrent(nullptr);
}

void BM_AdPlaythroughs(benchmark::State& state) {
    engine::log::SetLevel(spdlog::level::err);
    engine::platform::Settings::Load(std::filesystem::path(testing_support::ContentDir()) / "settings.json");
    engine::platform::Reachability::Force(engine::platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    Tally tally;
    for (auto _ : state) {
        tally = {};
        for (uint32_t seed = 1; seed <= kPlayers; ++seed) PlayThrough(seed, tally);
    }
    for (const char* network : {"AdMob", "VideoNet", "ironSource", "house"}) {
        state.counters[std::string(network) + "_1st"] = tally.firstHalf[network];
        state.counters[std::string(network) + "_2nd"] = tally.secondHalf[network];
    }
    state.counters["admobBlockedAtEnd"] = tally.admobBlockedAtEnd;
    engine::platform::Reachability::Force(std::nullopt);
    engine::log::SetLevel(spdlog::level::info);
}
BENCHMARK(BM_AdPlaythroughs)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
