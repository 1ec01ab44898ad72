#pragma once
// While it lives, a failed SKY_ASSERT throws AssertFailure instead of aborting, so a test can expect
// a programmer error; the default handler is back when it goes, whatever the test did.
#include <stdexcept>
#include <string>

#include "engine/core/Assert.h"

namespace testing_support {

struct AssertFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AssertGuard {
public:
    AssertGuard() {
        engine::SetAssertHandler([](std::string_view, std::string_view message, std::string_view, int) {
            throw AssertFailure(std::string(message));
        });
    }
    ~AssertGuard() { engine::SetAssertHandler({}); }
    AssertGuard(const AssertGuard&) = delete;
    AssertGuard& operator=(const AssertGuard&) = delete;
};

}  // namespace testing_support
