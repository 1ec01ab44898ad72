// The configuration document as the server sends it: any bytes go through the reader the game runs,
// which must refuse what is not in the required format without crashing or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/World.h"
#include "game/ads/QuillonXMLReader.h"
#include "tests/fuzz/FuzzLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    engine::World world;
    auto* reader = world.CreateObject("Reader")->AddComponent<game::QuillonXMLReader>();
    reader->ReadDocumentText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
