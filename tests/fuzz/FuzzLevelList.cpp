// The level list (content/levels.json).
#include "game/level/LevelCatalogue.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadContent(data, size, "levels.json",
                      [](const nlohmann::json& json, const char* name) { game::LevelCatalogue::Parse(json, name); });
    return 0;
}
