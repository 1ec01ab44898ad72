#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace engine {
namespace {
AssertHandler& handler() {
    static AssertHandler h;
    return h;
}
}  // namespace

void SetAssertHandler(AssertHandler h) { handler() = std::move(h); }

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line) {
    if (handler()) handler()(condition, message, file, line);
    // A custom handler that returns (instead of throwing) still may not let the caller go on.
    log::Get("Assert").critical("{}:{}: {} ({})", file, line, message, condition);
    log::Get("Assert").flush();
    std::abort();
}

}  // namespace engine
