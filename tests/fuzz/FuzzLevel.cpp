// A level file (content/levels/*.json).
#include "game/level/LevelFile.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadContent(data, size, "levels/fuzz.json",
                      [](const nlohmann::json& json, const char* name) { game::LevelFile::Parse(json, name); });
    return 0;
}
