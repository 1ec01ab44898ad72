#pragma once
// The program around the game: data directory, log, store, the world and its frame loop, the report.
#include <chrono>

#include "app/CommandLine.h"
#include "engine/core/World.h"

namespace app {

class Application {
public:
    explicit Application(Options options);
    ~Application();
    int Run();

private:
    bool PrepareDataDir();
    bool ShouldStop() const;
    void RunHeadless();
    void WriteReport() const;

    Options options_;
    engine::World world_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace app
