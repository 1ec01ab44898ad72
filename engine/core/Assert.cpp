#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace engine {
namespace {

AssertHandler& handler() {
    static AssertHandler h;
    return h;
}

#ifdef NDEBUG
std::atomic<bool> misuseStops = false;
#else
std::atomic<bool> misuseStops = true;
#endif

[[noreturn]] void Stop(std::string_view condition, std::string_view message, std::string_view file, int line) {
    log::Get("Assert").critical("{}:{}: {} ({})", file, line, message, condition);
    log::Get("Assert").flush();
    std::abort();
}

// The call sites whose misuse was logged already; checks may fail on any thread.
bool FirstFailureAt(std::string_view file, int line) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>, std::less<>> logged;
    const std::lock_guard lock(mutex);
    return logged.emplace(std::string(file), line).second;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler h) { return std::exchange(handler(), std::move(h)); }

void SetMisuseStops(bool stops) { misuseStops = stops; }
bool MisuseStops() { return misuseStops; }

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line) {
    if (handler()) handler()(condition, message, file, line);
    // A custom handler that returns (instead of throwing) still may not let the caller go on.
    Stop(condition, message, file, line);
}

bool CheckFailed(std::string_view condition, std::string_view message, std::string_view file, int line) {
    if (handler()) handler()(condition, message, file, line);
    if (misuseStops) Stop(condition, message, file, line);
    if (FirstFailureAt(file, line))
        log::Get("Assert").error("{}:{}: {} ({}); going on, and not saying so again here", file, line, message,
                                 condition);
    return false;
}

}  // namespace engine
