// The main of every test program: tests run headless unless the caller says otherwise, with no
// window, no sound card and no session bus (whose connection the leak checker would report).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Assert.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // A programmer error fails the test that made it in every build, even where a release build
    // would log a misuse and go on.
    engine::SetAssertHandler([](std::string_view condition, std::string_view message, std::string_view file, int line) {
        ADD_FAILURE_AT(std::string(file).c_str(), line) << message << " (" << condition << ")";
    });
    return RUN_ALL_TESTS();
}
