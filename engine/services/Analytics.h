#pragma once
// Analytics: progression events with a status and one or two names. The desktop stand-in appends
// each event as a JSON line to a log in the data directory and, when a collector address is set,
// sends the same events in batches as OpenTelemetry logs over HTTP/JSON (POST <collector>/v1/logs),
// so any standard collector receives them. Sending never blocks a frame. A batch the collector
// refuses for now (no answer, 408, 429, 5xx) is kept and tried again after an exponential backoff with
// jitter, or after the collector's Retry-After; other refusals drop it, counted. At exit what waits
// gets one last try within a short deadline, and what is still unsent is kept on disk and sent at the
// next launch. Every event carries an id (attribute "event.id"), so a collector can drop the
// duplicates a lost answer makes: delivery is at least once, not exactly once.
//
// Nothing is collected (kept in the event log or sent) before the player has agreed to it: while the
// consent is awaited, events are held in memory, collected in order once it is given, and dropped if
// it is refused.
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
namespace engine::net {
class HttpClient;
}

namespace engine::services {

enum class ProgressionStatus { Start, Complete, Fail };

// The player's answer to the privacy popup as the analytics and the ad networks are told it.
enum class Consent { Awaited, Granted, Declined };
const char* ConsentName(Consent consent);

struct AnalyticsSettings {
    std::filesystem::path eventLog;    // empty: no local log
    std::string collector;             // base address, e.g. http://127.0.0.1:4318; empty: nothing is sent
    std::string serviceName = {};      // the settings' analytics.serviceName
    size_t batchSize = 32;             // events per request
    double flushSeconds = 5;           // a batch that is not full goes after this many real seconds
    size_t maxPending = 1000;          // beyond this the oldest waiting events are dropped (counted)
    double retrySeconds = 2;           // the first wait after a refused batch, doubled each time after
    double maxRetrySeconds = 300;      // the longest wait, Retry-After included
    double exitDeadlineSeconds = 2;    // the last try at exit
    std::filesystem::path unsentFile;  // events unsent at exit, sent at the next launch; empty: none kept
    unsigned seed = 0;                 // of the jitter and the ids; 0: from the system

    // From the settings' "analytics" section, the log in the app's data directory.
    static AnalyticsSettings FromSettings();
};

class Analytics : public WorldSystem {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression1, progression2;
        int64_t unixNanos;
        std::string id;  // 16 hex digits, unique per event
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
    // Granted by default (a player who agreed on an earlier launch). Awaited: events are held;
    // Granted: the held ones are collected, in order; Declined: they are dropped, and so is every
    // later one and every event still waiting for the collector (here or in the unsent file). The
    // player may change it at any time: Granted again collects from then on.
    static void SetConsent(Consent consent);

    bool Initialized() const { return initialized_; }
    bool CollectionEnabled() const { return collectionEnabled_; }
    // Events the game raised in this run, collected or not, oldest first (the last 256), for tests
    // and the debug overlay.
    const std::vector<Event>& Recent() const { return recent_; }
    Consent ConsentState() const { return consent_; }
    // Events held until the player answers the privacy popup.
    size_t HeldCount() const { return held_.size(); }
    // Events kept in the event log or queued for the collector, in this run.
    size_t CollectedCount() const { return collected_; }
    size_t PendingCount() const { return pending_.size(); }
    size_t SentCount() const { return sent_; }
    size_t DroppedCount() const { return dropped_; }
    // Refused batches that were kept to be tried again.
    size_t RetryCount() const { return retries_; }
    // The unscaled time before which nothing is sent (a backoff), or 0.
    double NextAttemptAt() const { return nextAttemptAt_; }

    // The last try at exit: sends what waits, polling the web client for up to the deadline, then
    // keeps what is still unsent (the batch in flight too: its answer never came) in the unsent file.
    void FinalSend();

    // The OpenTelemetry logs request for `events` (OTLP/HTTP JSON).
    static std::string OtlpLogs(const std::vector<Event>& events, std::string_view serviceName);
    static const char* StatusName(ProgressionStatus status);

    void Frame() override;

private:
    void Record(Event event);
    void Collect(Event event);
    void SendBatch();
    void ReadAnswer();
    void Requeue(std::vector<Event> batch);
    void DropUnsent();
    void LoadUnsent();
    void SaveUnsent();
    uint64_t NextRandom();
    std::string NewId();
    net::HttpClient* http() const;

    World& world_;
    AnalyticsSettings settings_;
    std::FILE* log_ = nullptr;
    std::vector<Event> recent_;
    std::vector<Event> pending_;
    std::vector<Event> held_;  // raised while the consent is awaited
    Consent consent_ = Consent::Granted;
    size_t collected_ = 0;
    std::vector<std::function<void(bool)>> dependencyChecks_;
    net::RequestPtr inFlight_;
    std::vector<Event> inFlightBatch_;
    double firstPendingAt_ = -1;
    double nextAttemptAt_ = 0;
    int failures_ = 0;  // refusals in a row
    size_t sent_ = 0;
    size_t dropped_ = 0;
    size_t retries_ = 0;
    uint64_t random_ = 0;  // xorshift state of the jitter and the ids
    bool initialized_ = false;
    bool collectionEnabled_ = true;
};

}  // namespace engine::services
