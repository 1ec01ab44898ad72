#pragma once
// Analytics: progression events with a status and one or two names. The desktop stand-in appends
// each event as a JSON line to a log in the data directory and, when a collector address is set,
// sends the same events in batches as OpenTelemetry logs over HTTP/JSON (POST <collector>/v1/logs),
// so any standard collector receives them. Sending never blocks a frame; a batch the collector does
// not take is dropped with one log line.
//
//   services::Analytics::ProgressionEvent(services::ProgressionStatus::Start, "AdscriptScene", "GameOpened");
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/net/Request.h"

namespace engine {
class World;
}

namespace engine::services {

enum class ProgressionStatus { Start, Complete, Fail };

struct AnalyticsSettings {
    std::filesystem::path eventLog;  // empty: no local log
    std::string collector;           // base address, e.g. http://127.0.0.1:4318; empty: nothing is sent
    std::string serviceName = "skyway-stunts";
    size_t batchSize = 32;     // events per request
    double flushSeconds = 5;   // a batch that is not full goes after this many real seconds
    size_t maxPending = 1000;  // beyond this the oldest waiting events are dropped

    // From the settings' "analytics" section, the log in the app's data directory.
    static AnalyticsSettings FromSettings();
};

class Analytics : public WorldSystem {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression1, progression2;
        int64_t unixNanos;
    };

    Analytics(World& world, AnalyticsSettings settings);
    ~Analytics() override;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The analytics of the running game; null when none was added (events then only reach the log).
    static Analytics* Current();

    // The calls game code makes; each works (as a log line) without a current Analytics.
    static void Initialize();
    static void ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                 std::string_view progression2 = {});
    // The dependency check of the SDK: answers on the next frame (always available on the desktop).
    static void CheckAndFixDependencies(std::function<void(bool available)> done);
    static void SetAnalyticsCollectionEnabled(bool enabled);

    bool Initialized() const { return initialized_; }
    bool CollectionEnabled() const { return collectionEnabled_; }
    // Events of this run, oldest first (the last 256), for tests and the debug overlay.
    const std::vector<Event>& Recent() const { return recent_; }
    size_t PendingCount() const { return pending_.size(); }
    size_t SentCount() const { return sent_; }
    size_t DroppedCount() const { return dropped_; }

    // The OpenTelemetry logs request for `events` (OTLP/HTTP JSON).
    static std::string OtlpLogs(const std::vector<Event>& events, std::string_view serviceName);
    static const char* StatusName(ProgressionStatus status);

    void Frame() override;

private:
    void Record(Event event);
    void SendBatch();

    World& world_;
    AnalyticsSettings settings_;
    std::FILE* log_ = nullptr;
    std::vector<Event> recent_;
    std::vector<Event> pending_;
    std::vector<std::function<void(bool)>> dependencyChecks_;
    net::RequestPtr inFlight_;
    size_t inFlightCount_ = 0;
    double firstPendingAt_ = -1;
    size_t sent_ = 0;
    size_t dropped_ = 0;
    bool initialized_ = false;
    bool collectionEnabled_ = true;
};

}  // namespace engine::services
