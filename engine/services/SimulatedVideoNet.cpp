#include "engine/services/SimulatedVideoNet.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AdShow.h"

namespace engine::services {

namespace {
spdlog::logger& Log() { return log::Get("Ads"); }
}  // namespace

SimulatedVideoNet::SimulatedVideoNet(AdNetworks& networks)
    : networks_(networks), placements_{{kInterstitialPlacement, false}, {kRewardedPlacement, true}} {}

void SimulatedVideoNet::AddListener(VideoNetListener* listener) {
    Log().info("VideoNet: AddListener");
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void SimulatedVideoNet::RemoveListener(VideoNetListener* listener) {
    Log().info("VideoNet: RemoveListener");
    std::erase(listeners_, listener);
}

template <class Fn>
void SimulatedVideoNet::Tell(Fn&& fn) {
    const std::vector<VideoNetListener*> now = listeners_;
    for (VideoNetListener* l : now)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

void SimulatedVideoNet::SetConsent(bool granted) {
    Log().info("VideoNet: consent {}: {} adverts", granted ? "granted" : "not granted",
               granted ? "personalised" : "non-personalised");
    consentGranted_ = granted;
}

void SimulatedVideoNet::Initialize(const std::string& gameId, bool testMode) {
    Log().info("VideoNet: Initialize game {} (test mode {})", gameId, testMode);
    if (initialized_) {
        Log().info("VideoNet: already initialised");
        return;
    }
    initialized_ = true;
    for (Placement& p : placements_) Load(p, networks_.Rates(AdNetworkId::VideoNet).latency);
}

SimulatedVideoNet::Placement* SimulatedVideoNet::Find(std::string_view id) {
    for (Placement& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}

const SimulatedVideoNet::Placement* SimulatedVideoNet::Find(std::string_view id) const {
    for (const Placement& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}

void SimulatedVideoNet::Load(Placement& p, double delay) {
    p.state = Placement::State::Loading;
    const AdLoadOutcome outcome = networks_.RollLoad(AdNetworkId::VideoNet);
    const std::string id = p.id;
    networks_.Post(
        delay,
        [this, id, outcome] {
            Placement* placement = Find(id);
            if (!placement || placement->state != Placement::State::Loading) return;
            if (outcome.filled) {
                placement->state = Placement::State::Ready;
                placement->readyAt = networks_.world().time.UnscaledNow();
                Log().info("VideoNet: {} ready", id);
                Tell([&](VideoNetListener& l) { l.OnVideoNetReady(id); });
            } else {
                // Tries again by itself, as the SDK does.
                Log().info("VideoNet: {} failed to load: {}", id, outcome.message);
                const double retry = networks_.Rates(AdNetworkId::VideoNet).retrySeconds;
                Load(*placement, retry + networks_.Rates(AdNetworkId::VideoNet).latency);
                Tell([&](VideoNetListener& l) { l.OnVideoNetDidError(id + ": " + outcome.message); });
            }
        },
        /*fromSdkThread=*/true);
}

bool SimulatedVideoNet::IsReady(std::string_view placementId) const {
    const Placement* p = Find(placementId);
    return p && p->state == Placement::State::Ready;
}

void SimulatedVideoNet::Show(std::string_view placementId) {
    Log().info("VideoNet: Show {}", placementId);
    Placement* p = Find(placementId);
    const std::string id(placementId);
    const auto fail = [this, id](std::string why) {
        Log().info("VideoNet: {} not shown: {}", id, why);
        networks_.Post(0, [this, id, why] {
            Tell([&](VideoNetListener& l) { l.OnVideoNetDidError(id + ": " + why); });
            Tell([&](VideoNetListener& l) { l.OnVideoNetDidFinish(id, ShowResult::Failed); });
        });
    };
    if (!p) return fail("no such placement");
    if (p->state != Placement::State::Ready) return fail(initialized_ ? "not ready" : "not initialised");
    // A stale placement fails to play and loads afresh, as after any failed play.
    const bool stale = networks_.Expired(p->readyAt);
    if (stale || networks_.RollShowFailure(AdNetworkId::VideoNet)) {
        Load(*p, networks_.Rates(AdNetworkId::VideoNet).latency);
        return fail(stale ? "the advert expired" : "the video failed to play");
    }
    AdShow show;
    show.network = "VideoNet";
    show.rewarded = p->rewarded;
    show.personalised = consentGranted_;
    show.autoSkip = p->rewarded && networks_.RollSkip(AdNetworkId::VideoNet);
    show.onClosed = [this, id](bool watched) {
        Placement* placement = Find(id);
        const bool rewarded = placement && placement->rewarded;
        const ShowResult result = !rewarded || watched ? ShowResult::Finished : ShowResult::Skipped;
        Log().info("VideoNet: {} finished: {}", id, ShowResultName(result));
        if (placement) Load(*placement, networks_.Rates(AdNetworkId::VideoNet).latency);
        Tell([&](VideoNetListener& l) { l.OnVideoNetDidFinish(id, result); });
    };
    if (!networks_.Open(std::move(show))) return fail("another advert is on screen");
    p->state = Placement::State::Showing;
    networks_.Post(0, [this, id] { Tell([&](VideoNetListener& l) { l.OnVideoNetDidStart(id); }); });
}

}  // namespace engine::services
