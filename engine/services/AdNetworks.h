#pragma once
// The desktop stand-ins of the three ad network SDKs (AdMob, VideoNet, ironSource), as one system of
// the world, behind the interfaces the ad controller calls (AdSdks.h). Each network behaves as its SDK
// does as far as the game can tell: loads answer after a latency of unscaled time, fill or fail by the
// chances of AdSettings (drawn from a generator per network, so a seed repeats a run), load answers
// come back from a thread of the networks' own through the locked queue, and every answer arrives as
// a callback from the frame loop on the main thread, never inside the call that caused it. A shown
// advert is a full-screen overlay (AdOverlay) that takes all input until the player closes it.
//
// Every call and every answer is logged on "Ads". What is here beyond the interfaces (chances,
// reachability, the advert on screen, the pending answers, the posting calls the networks use) is the
// simulation's own: tests and the desktop's tools reach it, the ad controller never does.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/services/AdEvent.h"
#include "engine/services/AdSdks.h"
#include "engine/services/AdSettings.h"
#include "engine/services/SimulatedAdMob.h"
#include "engine/services/SimulatedIronSource.h"
#include "engine/services/SimulatedVideoNet.h"

namespace engine {
class World;
}

namespace engine::services {

class AdOverlay;
struct AdShow;

enum class AdNetworkId { AdMob, VideoNet, IronSource };

// How one load ends.
struct AdLoadOutcome {
    bool filled = false;
    std::string message;  // why not, when not
};

class AdNetworks : public WorldSystem, public AdSdks {
public:
    // A loaded advert older than this (unscaled seconds) is stale, as the networks' are: it fails to
    // show, with the network's show-failure callback, and must be loaded again.
    static constexpr double kExpirySeconds = AdMobInterstitial::kExpirySeconds;

    explicit AdNetworks(World& world, const AdSettings& settings = {});
    ~AdNetworks() override;

    SimulatedAdMob& admob() override { return *admob_; }
    SimulatedVideoNet& videoNet() override { return *videoNet_; }
    SimulatedIronSource& ironSource() override { return *ironSource_; }
    const SimulatedAdMob& admob() const { return *admob_; }
    const SimulatedVideoNet& videoNet() const { return *videoNet_; }
    const SimulatedIronSource& ironSource() const { return *ironSource_; }

    const AdSettings& Settings() const { return settings_; }
    const AdNetworkRates& Rates(AdNetworkId network) const;
    // A network's chances from now on (a network that fails, then recovers).
    void SetRates(AdNetworkId network, const AdNetworkRates& rates);
    // Loads fail while this says the internet is unreachable (default: always reachable).
    void SetReachability(std::function<bool()> online) { online_ = std::move(online); }

    // The advert on screen; null when none.
    AdOverlay* Showing() const;
    // Answers still to come (tests).
    size_t PendingCount() const { return pending_.size(); }
    // Answers that came back from the networks' own thread so far (tests).
    size_t SdkThreadAnswers() const { return sdkThreadAnswers_; }

    // --- for the networks ------------------------------------------------------------------------
    // Runs `answer` from the frame loop once `delaySeconds` of unscaled time have passed (at the
    // earliest in the frame's system phase after the call). `fromSdkThread`: the answer is handed,
    // when due, to the networks' own thread, which posts it back through the locked queue, as a real
    // SDK's callback comes; the frame waits for it, so its place among the answers stays the same.
    void Post(double delaySeconds, std::function<void()> answer, bool fromSdkThread = false);
    // From any thread (a real SDK answers on its own): queued under a lock and run from the next
    // frame's system phase on the game's thread, like every other answer.
    void PostFromAnyThread(std::function<void()> answer);
    // Draws the outcome of a load: unreachable, a load failure, no fill, or filled.
    AdLoadOutcome RollLoad(AdNetworkId network);
    bool RollShowFailure(AdNetworkId network);
    bool RollSkip(AdNetworkId network);
    // Whether an advert loaded at `loadedAt` (unscaled seconds) has expired by now.
    bool Expired(double loadedAt) const;
    // Opens the overlay; false when another advert is on screen.
    bool Open(AdShow show);
    World& world() const { return world_; }

    void Frame() override;

private:
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> answer;
        bool fromSdkThread;
    };
    double Draw(AdNetworkId network);  // uniform in [0, 1)
    // Runs what other threads posted, in the order they posted it.
    void RunInbox();
    // Hands `answer` to the networks' thread and waits until it has posted it back.
    void ThroughSdkThread(std::function<void()> answer);
    void SdkThreadLoop();

    World& world_;
    AdSettings settings_;
    std::function<bool()> online_;
    std::mt19937 random_[3];
    std::vector<Pending> pending_;
    std::mutex inboxMutex_;
    std::vector<std::function<void()>> inbox_;  // posted from other threads, drained by Frame
    // The networks' own thread: takes one answer at a time and posts it back.
    std::mutex sdkMutex_;
    std::condition_variable sdkWake_, sdkDone_;
    std::function<void()> sdkWork_;
    bool sdkBusy_ = false, sdkStop_ = false;
    size_t sdkThreadAnswers_ = 0;
    std::thread sdkThread_;
    uint64_t order_ = 0;
    uint32_t shows_ = 0;
    std::unique_ptr<SimulatedAdMob> admob_;
    std::unique_ptr<SimulatedVideoNet> videoNet_;
    std::unique_ptr<SimulatedIronSource> ironSource_;
    Ref<AdOverlay> overlay_;  // on a persistent object the system made (remade should it be destroyed)
};

const char* NetworkName(AdNetworkId network);

}  // namespace engine::services
