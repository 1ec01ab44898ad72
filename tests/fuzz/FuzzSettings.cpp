// The settings file (content/settings.json) as the program loads it at start-up, then the ranged
// reads the game makes of it.
#include "engine/platform/Settings.h"
#include "tests/fuzz/FuzzLog.h"
#include "tests/fuzz/FuzzScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::platform::Settings;
    fuzz::QuietLog();
    Settings::Load(fuzz::WriteScratch("settings.json", data, size));
    Settings::Integer("net", "documentMaxBytes", 262144, 1, 1LL << 30);
    Settings::Number("net", "documentTimeoutSeconds", 10, 0.001, 86400);
    Settings::Integer("analytics", "batchSize", 20, 1, 1000);
    Settings::String("app", "windowTitle", "Skyway Stunts");
    Settings::Value("accounts", "list");
    return 0;
}
