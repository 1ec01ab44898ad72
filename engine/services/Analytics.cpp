#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WholeFile.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Settings.h"

namespace engine::services {

namespace {
// The instance constructed last, not owned. It is used without a lock, so the calls belong on one
// thread.
Analytics* gCurrent = nullptr;
constexpr size_t kRecent = 256;

spdlog::logger& Log() { return log::Get("Analytics"); }

// Wall-clock time, since the stamps have to mean something outside this run; batch timing uses the
// world's clock instead.
int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

nlohmann::json StringAttribute(std::string_view key, std::string_view value) {
    return {{"key", key}, {"value", {{"stringValue", value}}}};
}

// Refusals that may pass: no answer (down, a hang, a timeout), 408, 429 and the server's own errors.
bool Retryable(const net::Request& r) {
    const long s = r.Status();
    return s == 0 || s == 408 || s == 429 || s >= 500;
}

// Retry-After as whole seconds or an HTTP date; negative when it is neither.
double RetryAfterSeconds(const std::string& text) {
    long long n = 0;
    const char* end = text.data() + text.size();
    if (const auto [at, ec] = std::from_chars(text.data(), end, n); ec == std::errc() && at == end && n >= 0)
        return static_cast<double>(std::min<long long>(n, 86400));
    const int64_t when = net::HttpClient::ParseDate(text);
    if (when < 0) return -1;
    return std::max(0.0, static_cast<double>(when - std::time(nullptr)));
}

constexpr size_t kMaxUnsentBytes = size_t(4) << 20;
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
    s.maxPending = static_cast<size_t>(
        Settings::Integer("analytics", "maxPending", static_cast<long long>(s.maxPending), 1, 1000000));
    if (!platform::AppIdentity::DataDir().empty())
        s.unsentFile = platform::AppIdentity::DataDir() / "analytics-unsent.jsonl";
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
    random_ = settings_.seed ? settings_.seed : (uint64_t(std::random_device{}()) << 32 | std::random_device{}());
    random_ |= 1;
    LoadUnsent();
    gCurrent = this;
}

Analytics::~Analytics() {
    if (gCurrent == this) gCurrent = nullptr;
    if (log_) std::fclose(log_);
    if (!pending_.empty() && settings_.unsentFile.empty()) Log().info("{} events not sent at exit", pending_.size());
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
    if (gCurrent) gCurrent->Record({status, std::string(progression1), std::string(progression2), NowNanos(), {}});
}

// With an instance the answer comes from the next Frame; without one `done` runs before this call
// returns. Callers have to cope with both.
void Analytics::CheckAndFixDependencies(std::function<void(bool)> done) {
    if (gCurrent) gCurrent->dependencyChecks_.push_back(std::move(done));
    else if (done) done(true);
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Log().info("analytics collection {}", enabled ? "on" : "off");
    if (gCurrent) gCurrent->collectionEnabled_ = enabled;
}

const char* ConsentName(Consent consent) {
    switch (consent) {
        case Consent::Awaited: return "awaited";
        case Consent::Granted: return "granted";
        case Consent::Declined: return "declined";
    }
    return "?";
}

void Analytics::SetConsent(Consent consent) {
    Log().info("consent {}", ConsentName(consent));
    if (!gCurrent || gCurrent->consent_ == consent) return;
    Analytics& a = *gCurrent;
    a.consent_ = consent;
    if (consent == Consent::Awaited) return;
    std::vector<Event> held = std::move(a.held_);
    a.held_.clear();
    if (consent == Consent::Declined) {
        if (!held.empty()) Log().info("consent declined: the events held until the answer dropped ({})", held.size());
        a.DropUnsent();
        return;
    }
    if (!held.empty()) Log().info("the events held until the answer collected now ({})", held.size());
    for (Event& e : held) a.Collect(std::move(e));
}

// A consent taken back: what waits for the collector is never sent, now or at a later launch. A batch
// already in flight has gone; a refusal of it is not tried again.
void Analytics::DropUnsent() {
    const size_t n = pending_.size() + inFlightBatch_.size();
    if (n > 0) Log().info("consent withdrawn: {} events waiting for the collector dropped", n);
    dropped_ += n;
    pending_.clear();
    inFlightBatch_.clear();
    std::error_code ec;
    if (!settings_.unsentFile.empty()) std::filesystem::remove(settings_.unsentFile, ec);
}

void Analytics::Record(Event event) {
    if (event.id.empty()) event.id = NewId();
    if (recent_.size() >= kRecent) recent_.erase(recent_.begin());
    recent_.push_back(event);
    switch (consent_) {
        case Consent::Granted: Collect(std::move(event)); return;
        case Consent::Declined: return;
        case Consent::Awaited: break;
    }
    if (held_.size() >= settings_.maxPending) {
        held_.erase(held_.begin());
        ++dropped_;
    }
    held_.push_back(std::move(event));
}

// Into the event log and, with a collector, the queue of what it is sent.
void Analytics::Collect(Event event) {
    ++collected_;
    if (log_) {
        nlohmann::json line = {{"eventId", event.id},
                               {"timeUnixNano", event.unixNanos},
                               {"status", StatusName(event.status)},
                               {"progression01", event.progression1}};
        if (!event.progression2.empty()) line["progression02"] = event.progression2;
        const std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), log_);
        std::fflush(log_);
    }
    if (settings_.collector.empty() || !collectionEnabled_) return;
    if (pending_.size() >= settings_.maxPending) {
        pending_.erase(pending_.begin());
        ++dropped_;
        Log().warn("more than {} events wait for the collector; dropped the oldest", settings_.maxPending);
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
        if (!e.id.empty()) attributes.push_back(StringAttribute("event.id", e.id));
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
    ReadAnswer();
    if (inFlight_ || pending_.empty()) return;
    const double now = world_.time.UnscaledNow();
    if (now < nextAttemptAt_) return;
    const bool full = pending_.size() >= settings_.batchSize;
    const bool due = now - firstPendingAt_ >= settings_.flushSeconds;
    // After a refusal the kept batch goes as soon as its wait is over.
    if (full || due || failures_ > 0) SendBatch();
}

void Analytics::ReadAnswer() {
    if (!inFlight_ || !inFlight_->IsDone()) return;
    const net::Request& r = *inFlight_;
    const size_t n = inFlightBatch_.size();
    if (r.Succeeded()) {
        sent_ += n;
        failures_ = 0;
        nextAttemptAt_ = 0;
    } else if (Retryable(r)) {
        ++retries_;
        ++failures_;
        double wait =
            std::min(settings_.maxRetrySeconds, settings_.retrySeconds * std::ldexp(1.0, std::min(failures_ - 1, 30)));
        // Jitter (half to one and a half times), so players' games do not retry in step.
        wait *= 0.5 + static_cast<double>(NextRandom() >> 11) * 0x1p-53;
        if (const double after = RetryAfterSeconds(r.RetryAfter()); after >= 0)
            wait = std::min(after, settings_.maxRetrySeconds);
        nextAttemptAt_ = world_.time.UnscaledNow() + wait;
        Log().warn("collector did not take {} events ({}); trying again in {:.1f} s", n, r.Error(), wait);
        Requeue(std::move(inFlightBatch_));
    } else {
        dropped_ += n;
        Log().warn("collector refused {} events ({}); dropped", n, r.Error());
    }
    inFlight_.reset();
    inFlightBatch_.clear();
}

// A refused batch goes back before what came after it; past the bound the oldest go first.
void Analytics::Requeue(std::vector<Event> batch) {
    pending_.insert(pending_.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    if (pending_.size() > settings_.maxPending) {
        const size_t over = pending_.size() - settings_.maxPending;
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(over));
        dropped_ += over;
        Log().warn("more than {} events wait for the collector; dropped the {} oldest", settings_.maxPending, over);
    }
}

// xorshift64*: the jitter and the ids need to differ between games, not to be secret.
uint64_t Analytics::NextRandom() {
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    return random_ * 2685821657736338717ULL;
}

std::string Analytics::NewId() { return fmt::format("{:016x}", NextRandom()); }

net::HttpClient* Analytics::http() const { return world_.GetSystem<net::HttpClient>(); }

void Analytics::FinalSend() {
    if (settings_.collector.empty()) return;
    net::HttpClient* client = http();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(settings_.exitDeadlineSeconds);
    while (client && std::chrono::steady_clock::now() < end) {
        if (inFlight_) {
            client->WaitForActivity(20);
            client->Poll();
            if (!inFlight_->IsDone()) continue;
            const bool taken = inFlight_->Succeeded();
            ReadAnswer();
            if (!taken) break;  // the rest waits for the next launch
            continue;
        }
        // A backoff or a Retry-After still holds at exit.
        if (pending_.empty() || !collectionEnabled_ || world_.time.UnscaledNow() < nextAttemptAt_) break;
        SendBatch();
    }
    SaveUnsent();
}

void Analytics::LoadUnsent() {
    if (settings_.collector.empty() || settings_.unsentFile.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(settings_.unsentFile, ec)) return;
    std::string text, why;
    if (!ReadRegularFile(settings_.unsentFile, text, &why, kMaxUnsentBytes)) {
        Log().warn("cannot read the unsent events {} ({})", settings_.unsentFile.string(), why);
        return;
    }
    size_t taken = 0, skipped = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t eol = std::min(text.find('\n', at), text.size());
        const nlohmann::json j = nlohmann::json::parse(text.substr(at, eol - at), nullptr, false);
        at = eol + 1;
        const auto status = j.is_object() ? j.value("status", "") : "";
        const ProgressionStatus kinds[] = {ProgressionStatus::Start, ProgressionStatus::Complete,
                                           ProgressionStatus::Fail};
        const auto* kind =
            std::find_if(std::begin(kinds), std::end(kinds), [&](auto k) { return StatusName(k) == status; });
        if (kind == std::end(kinds) || !j["id"].is_string() || !j["progression01"].is_string() ||
            !j["timeUnixNano"].is_number_integer()) {
            ++skipped;
            continue;
        }
        pending_.push_back({*kind, j["progression01"].get<std::string>(), j.value("progression02", ""),
                            j["timeUnixNano"].get<int64_t>(), j["id"].get<std::string>()});
        ++taken;
    }
    if (pending_.size() > settings_.maxPending) {
        dropped_ += pending_.size() - settings_.maxPending;
        pending_.erase(pending_.begin(), pending_.end() - static_cast<std::ptrdiff_t>(settings_.maxPending));
    }
    firstPendingAt_ = -settings_.flushSeconds;  // due at once
    Log().info("{} events unsent at the last exit go to the collector again ({} unreadable lines skipped)", taken,
               skipped);
}

void Analytics::SaveUnsent() {
    if (settings_.unsentFile.empty()) return;
    std::vector<Event> unsent = inFlightBatch_;  // still in flight: its answer never came
    unsent.insert(unsent.end(), pending_.begin(), pending_.end());
    std::error_code ec;
    if (unsent.empty()) {
        std::filesystem::remove(settings_.unsentFile, ec);
        return;
    }
    std::string text;
    for (const Event& e : unsent) {
        nlohmann::json line = {{"id", e.id},
                               {"status", StatusName(e.status)},
                               {"progression01", e.progression1},
                               {"timeUnixNano", e.unixNanos}};
        if (!e.progression2.empty()) line["progression02"] = e.progression2;
        text += line.dump() + "\n";
    }
    std::string error;
    if (net::WriteWholeFile(settings_.unsentFile, text, &error))
        Log().info("{} events not sent at exit; kept for the next launch", unsent.size());
    else Log().warn("{} events not sent at exit and not kept: {}", unsent.size(), error);
}

void Analytics::SendBatch() {
    net::HttpClient* client = http();
    const size_t n = std::min(pending_.size(), settings_.batchSize);
    std::vector<Event> batch(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    firstPendingAt_ = world_.time.UnscaledNow();
    if (!client) {
        dropped_ += n;
        Log().warn("no web client to send {} events; dropped", n);
        return;
    }
    inFlight_ = client->PostJson(settings_.collector + "/v1/logs", OtlpLogs(batch, settings_.serviceName),
                                 {.maxBytes = size_t{64} * 1024, .timeoutSeconds = 10});
    inFlightBatch_ = std::move(batch);
}

}  // namespace engine::services
