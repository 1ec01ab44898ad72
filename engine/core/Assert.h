#pragma once
// Programmer errors, in two tiers, both through one replaceable handler (tests make it fail the test):
//   SKY_ASSERT(cond, msg)  an invariant: going on would corrupt memory or progress. After the handler
//                          the program stops, in every build.
//   SKY_CHECK(cond, msg)   misuse of an API that the caller can survive. After the handler a debug build
//                          stops; a release build logs the first failure of each call site and goes on.
//                          The expression is false when the check failed, so the caller returns a safe
//                          value: `if (!SKY_CHECK(p != nullptr, "...")) return {};`, or
//                          SKY_CHECK_RETURN(cond, msg, value) (no value in a function returning void).
#include <functional>
#include <string_view>

namespace engine {

using AssertHandler =
    std::function<void(std::string_view condition, std::string_view message, std::string_view file, int line)>;

// Returns the handler it replaces; an empty handler restores the default (none).
AssertHandler SetAssertHandler(AssertHandler handler);

// Whether a failed SKY_CHECK stops the program once the handler has returned: by default in debug
// builds and not in release ones. Tests switch it to see both.
void SetMisuseStops(bool stops);
bool MisuseStops();

[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line);
// Always false.
bool CheckFailed(std::string_view condition, std::string_view message, std::string_view file, int line);

}  // namespace engine

#define SKY_ASSERT(cond, msg) ((cond) ? static_cast<void>(0) : ::engine::AssertFailed(#cond, msg, __FILE__, __LINE__))
#define SKY_CHECK(cond, msg) (static_cast<bool>(cond) || ::engine::CheckFailed(#cond, msg, __FILE__, __LINE__))
#define SKY_CHECK_RETURN(cond, msg, ...)               \
    do {                                               \
        if (!SKY_CHECK(cond, msg)) return __VA_ARGS__; \
    } while (false)
