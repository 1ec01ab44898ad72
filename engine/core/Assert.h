#pragma once
// Programmer errors go through one replaceable handler: the default logs and aborts, tests may throw.
#include <functional>
#include <string_view>

namespace engine {

using AssertHandler =
    std::function<void(std::string_view condition, std::string_view message, std::string_view file, int line)>;

void SetAssertHandler(AssertHandler handler);  // an empty handler restores the default
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line);

}  // namespace engine

#define SKY_ASSERT(cond, msg) ((cond) ? static_cast<void>(0) : ::engine::AssertFailed(#cond, msg, __FILE__, __LINE__))
