#include "engine/services/AdNetworks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/World.h"
#include "engine/services/AdOverlay.h"

namespace engine::services {

// The desktop's networks are the simulation.
AdSdks* FindAdSdks(const World& world) { return world.GetSystem<AdNetworks>(); }

const char* NetworkName(AdNetworkId network) {
    switch (network) {
        case AdNetworkId::AdMob: return "AdMob";
        case AdNetworkId::VideoNet: return "VideoNet";
        case AdNetworkId::IronSource: return "ironSource";
    }
    return "?";
}

AdNetworks::AdNetworks(World& world, const AdSettings& settings) : world_(world), settings_(settings) {
    // One generator per network, so one network's traffic does not change another's luck.
    for (uint32_t i = 0; i < 3; ++i) random_[i].seed(settings_.seed * 3u + i + 0x5AD5u);
    if (kOwnThreads) sdkThread_ = std::thread([this] { SdkThreadLoop(); });
    admob_ = std::make_unique<SimulatedAdMob>(*this);
    videoNet_ = std::make_unique<SimulatedVideoNet>(*this);
    ironSource_ = std::make_unique<SimulatedIronSource>(*this);
    const auto describe = [](const AdNetworkRates& r) {
        return fmt::format("latency {} s, fill {}, load failure {}, show failure {}, skip {}", r.latency, r.fill,
                           r.loadFailure, r.showFailure, r.skip);
    };
    log::Get("Ads").info("simulated networks, seed {}: AdMob {}; VideoNet {}; ironSource {}", settings_.seed,
                         describe(settings_.admob), describe(settings_.videoNet), describe(settings_.ironSource));
}

AdNetworks::~AdNetworks() {
    {
        const std::lock_guard<std::mutex> lock(sdkMutex_);
        sdkStop_ = true;
    }
    sdkWake_.notify_one();
    if (sdkThread_.joinable()) sdkThread_.join();
}

void AdNetworks::SdkThreadLoop() {
    std::unique_lock<std::mutex> lock(sdkMutex_);
    for (;;) {
        sdkWake_.wait(lock, [this] { return sdkStop_ || sdkBusy_; });
        if (sdkStop_) return;
        std::function<void()> answer = std::move(sdkWork_);
        sdkWork_ = nullptr;
        lock.unlock();
        PostFromAnyThread(std::move(answer));  // as an adapter brings an SDK's callback back
        lock.lock();
        sdkBusy_ = false;
        sdkDone_.notify_one();
    }
}

void AdNetworks::ThroughSdkThread(std::function<void()> answer) {
    // A page without threads posts it from here: it still arrives through the queue, a frame later.
    if (!kOwnThreads) {
        PostFromAnyThread(std::move(answer));
        const std::lock_guard<std::mutex> lock(sdkMutex_);
        ++sdkThreadAnswers_;
        return;
    }
    std::unique_lock<std::mutex> lock(sdkMutex_);
    sdkWork_ = std::move(answer);
    sdkBusy_ = true;
    sdkWake_.notify_one();
    sdkDone_.wait(lock, [this] { return !sdkBusy_; });
    ++sdkThreadAnswers_;
}

void AdNetworks::SetRates(AdNetworkId network, const AdNetworkRates& rates) {
    switch (network) {
        case AdNetworkId::AdMob: settings_.admob = rates; return;
        case AdNetworkId::VideoNet: settings_.videoNet = rates; return;
        case AdNetworkId::IronSource: settings_.ironSource = rates; return;
    }
}

const AdNetworkRates& AdNetworks::Rates(AdNetworkId network) const {
    switch (network) {
        case AdNetworkId::AdMob: return settings_.admob;
        case AdNetworkId::VideoNet: return settings_.videoNet;
        case AdNetworkId::IronSource: break;
    }
    return settings_.ironSource;
}

AdOverlay* AdNetworks::Showing() const { return overlay_ && overlay_->IsOpen() ? overlay_.Get() : nullptr; }

void AdNetworks::Post(double delaySeconds, std::function<void()> answer, bool fromSdkThread) {
    pending_.push_back(
        {world_.time.UnscaledNow() + std::max(0.0, delaySeconds), order_++, std::move(answer), fromSdkThread});
}

// The shift leaves 0 to 16777215, so the result can be 0 but never 1: tested with `<`, a chance of
// 0 never hits and a chance of 1 always does.
double AdNetworks::Draw(AdNetworkId network) {
    // 24 bits of the generator: the same numbers on every standard library.
    return static_cast<double>(random_[static_cast<int>(network)]() >> 8) / 16777216.0;
}

AdLoadOutcome AdNetworks::RollLoad(AdNetworkId network) {
    // Both draws always happen, so a change of one chance does not shift the later outcomes.
    const double failure = Draw(network), fill = Draw(network);
    if (online_ && !online_()) return {false, "network unreachable"};
    const AdNetworkRates& r = Rates(network);
    // With loadFailure 0.2 and fill 0.75, draws of 0.5 and 0.7 fill, 0.5 and 0.75 give no fill,
    // and 0.1 fails whatever the second draw is. Overall 0.8 * 0.75 = 60% of loads fill.
    if (failure < r.loadFailure) return {false, "network error"};
    if (fill >= r.fill) return {false, "no fill"};
    return {true, {}};
}

bool AdNetworks::RollShowFailure(AdNetworkId network) { return Draw(network) < Rates(network).showFailure; }

bool AdNetworks::RollSkip(AdNetworkId network) { return Draw(network) < Rates(network).skip; }

bool AdNetworks::Expired(double loadedAt) const { return world_.time.UnscaledNow() - loadedAt > kExpirySeconds; }

bool AdNetworks::Open(AdShow show) {
    if (Showing()) {
        log::Get("Ads").info("{}: not shown: another advert is on screen", show.network);
        return false;
    }
    if (!overlay_) overlay_ = AdOverlay::Create(world_, settings_);
    if (show.artSeed == 0) show.artSeed = ++shows_;
    // What the player does on the advert reaches the game as the networks' answers do: from the frame
    // loop, not from inside the button press.
    const auto deferred = [this](std::function<void()> f) -> std::function<void()> {
        if (!f) return nullptr;
        return [this, f = std::move(f)] { Post(0, f); };
    };
    show.onClicked = deferred(std::move(show.onClicked));
    show.onFinished = deferred(std::move(show.onFinished));
    show.onClosed = [this, f = std::move(show.onClosed)](bool watched) {
        Post(0, [this, f, watched] {
            onFullScreen.Raise(false);
            if (f) f(watched);
        });
    };
    overlay_->Open(std::move(show));
    Post(0, [this] { onFullScreen.Raise(true); });
    return true;
}

void AdNetworks::PostFromAnyThread(std::function<void()> answer) {
    const std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back(std::move(answer));
}

void AdNetworks::RunInbox() {
    std::vector<std::function<void()>> arrived;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex_);
        arrived.swap(inbox_);
    }
    for (auto& answer : arrived) answer();
}

void AdNetworks::Frame() {
    if (overlay_) overlay_->Tick();
    std::vector<std::function<void()>> arrived;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex_);
        arrived.swap(inbox_);
    }
    for (auto& answer : arrived) Post(0, std::move(answer));
    const double now = world_.time.UnscaledNow() + 1e-9;
    if (pending_.empty() ||
        std::none_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due <= now; }))
        return;
    // Answers posted while these run wait for the next frame.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        if (p.due > now) return false;
        due.push_back(std::move(p));
        return true;
    });
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Pending& p : due) {
        if (!p.fromSdkThread) {
            p.answer();
            continue;
        }
        // Back from the other thread through the inbox, then run here, in its place.
        ThroughSdkThread(std::move(p.answer));
        RunInbox();
    }
}

}  // namespace engine::services
