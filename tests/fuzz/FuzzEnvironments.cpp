// The looks of the game scenes' worlds (content/environments.json).
#include "game/scenes/EnvironmentLook.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadContent(data, size, "environments.json",
                      [](const nlohmann::json& json, const char* name) { game::EnvironmentLooks::Parse(json, name); });
    return 0;
}
