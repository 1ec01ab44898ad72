#pragma once
// How the program asks the game to start: straight into a level with a car, and who drives.
#include <memory>
#include <optional>
#include <string>

namespace game {

struct RunRecording;

struct GameSetup {
    std::optional<int> level;            // 1-based; unset: level 1 after the opening's loading page
    std::optional<int> car;              // 0-based; unset: car 0
    bool autopilot = false;              // the autopilot drives the player's car and closes the level's prompts
    std::string contentDir = "content";  // the folder of levels.json, levels/ and cars.json
    // The start scene's promotion: the configuration download, the ad controller and its popups, and
    // the hand-over to the menu 5 s after the download (with the menu advert when it is on). Off, the
    // menu loads at the end of the first frame (tests of the menu alone).
    bool promotion = false;
    std::string configUrl;    // the configuration document's address; empty: the settings' one
    bool adTest = false;      // the start scene hands over to the ad test scene instead of the menu
    std::string gameVersion;  // written into run recordings
    std::string recordFile;   // every level run's recording is written here too (the last one stays)
    // Drive this recording instead of the player (the level and car are the recording's), and compare.
    std::shared_ptr<const RunRecording> replay;
    std::string replayFile;
    std::string ghostFile;   // race this recording's ghost instead of the best run's
    bool recordRuns = true;  // off: no recorder on the cars (a benchmark's run without it)
};

}  // namespace game
