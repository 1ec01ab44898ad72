#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Settings.h"

namespace engine::services {

namespace {
Analytics* gCurrent = nullptr;
constexpr size_t kRecent = 256;

spdlog::logger& Log() { return log::Get("Analytics"); }

int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

nlohmann::json StringAttribute(std::string_view key, std::string_view value) {
    return {{"key", key}, {"value", {{"stringValue", value}}}};
}
}  // namespace

AnalyticsSettings AnalyticsSettings::FromSettings() {
    using platform::Settings;
    AnalyticsSettings s;
    if (!platform::AppIdentity::DataDir().empty())
        s.eventLog = platform::AppIdentity::DataDir() / "analytics-events.log";
    s.collector = Settings::String("analytics", "collector");
    s.serviceName = Settings::String("analytics", "serviceName", s.serviceName);
    s.batchSize =
        static_cast<size_t>(Settings::Integer("analytics", "batchSize", static_cast<long long>(s.batchSize), 1, 10000));
    s.flushSeconds = Settings::Number("analytics", "flushSeconds", s.flushSeconds, 0.001, 86400);
    return s;
}

Analytics::Analytics(World& world, AnalyticsSettings settings) : world_(world), settings_(std::move(settings)) {
    while (!settings_.collector.empty() && settings_.collector.back() == '/') settings_.collector.pop_back();
    if (!settings_.eventLog.empty()) {
        std::string why;
        const int fd = OpenRegularFile(settings_.eventLog, O_WRONLY | O_APPEND | O_CREAT, &why);
        if (fd >= 0 && !(log_ = ::fdopen(fd, "a"))) {
            why = std::strerror(errno);
            ::close(fd);
        }
        if (!log_)
            Log().warn("cannot open the event log {} ({}); events are not kept", settings_.eventLog.string(), why);
    }
    gCurrent = this;
}

Analytics::~Analytics() {
    if (gCurrent == this) gCurrent = nullptr;
    if (log_) std::fclose(log_);
    if (!pending_.empty()) Log().info("{} events not sent at exit", pending_.size());
}

Analytics* Analytics::Current() { return gCurrent; }

const char* Analytics::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

void Analytics::Initialize() {
    Log().info("analytics initialised");
    if (gCurrent) gCurrent->initialized_ = true;
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                 std::string_view progression2) {
    Log().info("progression {} {}{}{}", StatusName(status), progression1, progression2.empty() ? "" : " ",
               progression2);
    if (gCurrent) gCurrent->Record({status, std::string(progression1), std::string(progression2), NowNanos()});
}

void Analytics::CheckAndFixDependencies(std::function<void(bool)> done) {
    if (gCurrent) gCurrent->dependencyChecks_.push_back(std::move(done));
    else if (done) done(true);
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Log().info("analytics collection {}", enabled ? "on" : "off");
    if (gCurrent) gCurrent->collectionEnabled_ = enabled;
}

void Analytics::Record(Event event) {
    if (log_) {
        nlohmann::json line = {{"timeUnixNano", event.unixNanos},
                               {"status", StatusName(event.status)},
                               {"progression01", event.progression1}};
        if (!event.progression2.empty()) line["progression02"] = event.progression2;
        const std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), log_);
        std::fflush(log_);
    }
    if (recent_.size() >= kRecent) recent_.erase(recent_.begin());
    recent_.push_back(event);
    if (settings_.collector.empty() || !collectionEnabled_) return;
    if (pending_.size() >= settings_.maxPending) {
        pending_.erase(pending_.begin());
        ++dropped_;
    }
    if (pending_.empty()) firstPendingAt_ = world_.time.UnscaledNow();
    pending_.push_back(std::move(event));
}

std::string Analytics::OtlpLogs(const std::vector<Event>& events, std::string_view serviceName) {
    nlohmann::json records = nlohmann::json::array();
    for (const Event& e : events) {
        nlohmann::json attributes = nlohmann::json::array({StringAttribute("event.name", "progression"),
                                                           StringAttribute("progression.status", StatusName(e.status)),
                                                           StringAttribute("progression.01", e.progression1)});
        std::string body = std::string(StatusName(e.status)) + " " + e.progression1;
        if (!e.progression2.empty()) {
            attributes.push_back(StringAttribute("progression.02", e.progression2));
            body += " " + e.progression2;
        }
        // 64-bit integers travel as strings in OTLP's JSON form.
        records.push_back({{"timeUnixNano", std::to_string(e.unixNanos)},
                           {"observedTimeUnixNano", std::to_string(e.unixNanos)},
                           {"severityNumber", 9},
                           {"severityText", "INFO"},
                           {"body", {{"stringValue", body}}},
                           {"attributes", attributes}});
    }
    const nlohmann::json request = {
        {"resourceLogs",
         {{{"resource", {{"attributes", {StringAttribute("service.name", serviceName)}}}},
           {"scopeLogs", {{{"scope", {{"name", "skyway.analytics"}}}, {"logRecords", records}}}}}}}};
    return request.dump();
}

void Analytics::Frame() {
    if (!dependencyChecks_.empty()) {
        auto checks = std::move(dependencyChecks_);
        dependencyChecks_.clear();
        for (auto& done : checks)
            if (done) done(true);
    }
    if (inFlight_ && inFlight_->IsDone()) {
        if (inFlight_->Succeeded()) {
            sent_ += inFlightCount_;
        } else {
            dropped_ += inFlightCount_;
            Log().warn("collector did not take {} events ({}); dropped", inFlightCount_, inFlight_->Error());
        }
        inFlight_.reset();
    }
    if (inFlight_ || pending_.empty()) return;
    const bool full = pending_.size() >= settings_.batchSize;
    const bool due = world_.time.UnscaledNow() - firstPendingAt_ >= settings_.flushSeconds;
    if (full || due) SendBatch();
}

void Analytics::SendBatch() {
    auto* http = world_.GetSystem<net::HttpClient>();
    const size_t n = std::min(pending_.size(), settings_.batchSize);
    std::vector<Event> batch(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    firstPendingAt_ = world_.time.UnscaledNow();
    if (!http) {
        dropped_ += n;
        Log().warn("no web client to send {} events; dropped", n);
        return;
    }
    inFlight_ = http->PostJson(settings_.collector + "/v1/logs", OtlpLogs(batch, settings_.serviceName),
                               {.maxBytes = size_t{64} * 1024, .timeoutSeconds = 10});
    inFlightCount_ = n;
}

}  // namespace engine::services
