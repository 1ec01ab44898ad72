#pragma once
// While it lives, a failed SKY_ASSERT or SKY_CHECK throws AssertFailure instead of going on to the
// build's policy, so a test can expect a programmer error; the handler it replaced is back when it
// goes, whatever the test did.
#include <stdexcept>
#include <string>

#include "engine/core/Assert.h"

namespace testing_support {

struct AssertFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AssertGuard {
public:
    AssertGuard()
        : previous_(engine::SetAssertHandler([](std::string_view, std::string_view message, std::string_view, int) {
              throw AssertFailure(std::string(message));
          })) {}
    ~AssertGuard() { engine::SetAssertHandler(std::move(previous_)); }
    AssertGuard(const AssertGuard&) = delete;
    AssertGuard& operator=(const AssertGuard&) = delete;

private:
    engine::AssertHandler previous_;
};

}  // namespace testing_support
