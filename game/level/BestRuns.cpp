#include "game/level/BestRuns.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/net/WholeFileWriter.h"
#include "engine/platform/AppIdentity.h"
#include "engine/store/Prefs.h"
#include "game/state/SaveData.h"

namespace game {

namespace {
spdlog::logger& Log() { return engine::log::Get("Scene"); }
BestRuns::Offer& Last() {
    static BestRuns::Offer offer;
    return offer;
}

// The runs kept whose files are not on the disk yet (or could not be written): what the disk will
// hold, so a retry races the new best run and the next one is measured against it.
struct Unwritten {
    std::mutex mutex;
    std::map<std::filesystem::path, std::shared_ptr<const RunRecording>> runs;

    std::shared_ptr<const RunRecording> Find(const std::filesystem::path& file) {
        std::lock_guard lock(mutex);
        const auto it = runs.find(file);
        return it == runs.end() ? nullptr : it->second;
    }
    void Put(const std::filesystem::path& file, std::shared_ptr<const RunRecording> run) {
        std::lock_guard lock(mutex);
        runs[file] = std::move(run);
    }
    // Once the file holds `run`, the disk answers for it.
    void Written(const std::filesystem::path& file, const RunRecording* run) {
        std::lock_guard lock(mutex);
        if (const auto it = runs.find(file); it != runs.end() && it->second.get() == run) runs.erase(it);
    }
};
Unwritten& Pending() {
    static Unwritten pending;
    return pending;
}
}  // namespace

const BestRuns::Offer& BestRuns::LastOffer() { return Last(); }

std::filesystem::path BestRuns::Folder() {
    const std::filesystem::path& data = engine::platform::AppIdentity::DataDir();
    return data.empty() ? std::filesystem::path() : data / "ghosts";
}

std::filesystem::path BestRuns::FileOf(int level, int car) {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) return {};
    return folder / ("level-" + std::to_string(level) + "-car-" + std::to_string(car) + RunRecording::kExtension);
}

bool BestRuns::Better(const RunRecording& a, const RunRecording& b) {
    const bool aComplete = a.outcome == RunRecording::Outcome::Complete;
    const bool bComplete = b.outcome == RunRecording::Outcome::Complete;
    if (aComplete != bComplete) return aComplete;
    if (a.stars != b.stars) return a.stars > b.stars;
    return a.runMillis < b.runMillis;
}

std::optional<RunRecording> BestRuns::Best(int level, int car, uint64_t levelHash, uint64_t tuningHash) {
    const std::filesystem::path file = FileOf(level, car);
    if (file.empty()) return std::nullopt;
    std::optional<RunRecording> run;
    if (auto pending = Pending().Find(file)) {
        run = *pending;
    } else {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return std::nullopt;
        std::string why;
        run = RunRecording::Read(file, why);
        if (!run) {
            Log().warn("best run {} refused: {}", file.string(), why);
            return std::nullopt;
        }
    }
    if (run->level != level || run->car != car || run->levelHash != levelHash || run->tuningHash != tuningHash) {
        Log().info("best run {} is of another version of the level or the car; not raced", file.string());
        return std::nullopt;
    }
    return run;
}

bool BestRuns::Consider(const RunRecording& run) {
    if (run.level < 1 || run.outcome != RunRecording::Outcome::Complete) return false;
    const std::string levelKey = SaveData::BestTime(run.level);
    Offer& last_ = Last();
    last_ = Offer{run.level, run.car, false,
                  engine::store::Prefs::HasKey(levelKey) ? engine::store::Prefs::GetInt(levelKey) : -1};
    const int millis = static_cast<int>(run.runMillis);
    if (last_.previousBestMillis < 0 || millis < last_.previousBestMillis) {
        last_.newBest = true;
        engine::store::Prefs::SetInt(levelKey, millis);
    }
    const std::filesystem::path file = FileOf(run.level, run.car);
    if (file.empty()) return false;
    if (const auto kept = Best(run.level, run.car, run.levelHash, run.tuningHash); kept && !Better(run, *kept))
        return false;
    // The encoding and the synced write run on the writer's thread: the frame only hands the run over.
    auto kept = std::make_shared<const RunRecording>(run);
    Pending().Put(file, kept);
    engine::store::Prefs::SetInt(SaveData::BestTime(run.level, run.car), millis);
    engine::net::WholeFileWriter::Shared().Write(
        file,
        [file, kept] {
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            return kept->Encode();
        },
        [file, kept](bool written, const std::string& why) {
            if (!written) {
                // Still the best run for the rest of this run of the game; a better one tries again.
                Log().error("cannot keep the best run in {}: {}", file.string(), why);
                return;
            }
            Pending().Written(file, kept.get());
            Log().info("best run of level {} with car {} kept in {}: {} stars, {:.3f} s", kept->level, kept->car,
                       file.string(), kept->stars, kept->runMillis / 1000.0);
        });
    return true;
}

void BestRuns::WaitWritten() { engine::net::WholeFileWriter::Shared().Wait(); }

}  // namespace game
