#include "game/level/BestRuns.h"

#include "engine/core/Log.h"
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
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
    std::string why;
    auto run = RunRecording::Read(file, why);
    if (!run) {
        Log().warn("best run {} refused: {}", file.string(), why);
        return std::nullopt;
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
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string why;
    if (!run.Write(file, why)) {
        Log().error("cannot keep the best run in {}: {}", file.string(), why);
        return false;
    }
    engine::store::Prefs::SetInt(SaveData::BestTime(run.level, run.car), millis);
    Log().info("best run of level {} with car {} kept in {}: {} stars, {:.3f} s", run.level, run.car, file.string(),
               run.stars, run.runMillis / 1000.0);
    return true;
}

}  // namespace game
