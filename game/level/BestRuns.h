#pragma once
// The best run of each level with each car, kept in the data directory's ghosts/ folder as a run
// recording ("level-3-car-2.ghost"): a completed run beats one with fewer stars, and among equal
// stars the shorter time from "GO" to the finish. Its time is also stored under keys of its own
// (SaveData::BestTime). A run that is not better leaves the old file and keys untouched; a kept file
// of another version of the level or the car's tuning counts as none.
#include <filesystem>
#include <optional>

#include "game/level/RunRecording.h"

namespace game {

class BestRuns {
public:
    // What the last offered run did to the records, for the result page.
    struct Offer {
        int level = 0, car = -1;
        bool newBest = false;         // it beat the level's best time (with any car)
        int previousBestMillis = -1;  // the level's best time before it; -1: none
    };

    static std::filesystem::path Folder();  // empty without a data directory: nothing is kept
    static std::filesystem::path FileOf(int level, int car);
    // True when `a` is the better run of the two.
    static bool Better(const RunRecording& a, const RunRecording& b);
    // Keeps `run` when it is a completed level run better than the kept one; true when kept. The file
    // is written off the frame (synced, then renamed over the old one): until it is on the disk, Best
    // answers with `run`. WaitWritten returns once every kept run is in its file.
    static bool Consider(const RunRecording& run);
    static void WaitWritten();
    static const Offer& LastOffer();

    // The kept run of `level` with `car` that still fits (`levelHash`, `tuningHash`), else nullopt.
    static std::optional<RunRecording> Best(int level, int car, uint64_t levelHash, uint64_t tuningHash);
};

}  // namespace game
