// The car catalogue (content/cars.json), read strictly as the car page reads it.
#include "game/level/CarCatalogue.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadContent(data, size, "cars.json",
                      [](const nlohmann::json& json, const char* name) { game::CarCatalogue::Parse(json, name); });
    return 0;
}
