// The autopilot's run of the test track, headless on the fixed 1/60 s frame: the car's path (its
// position and rotation after every frame, as raw float bits) is hashed with FNV-1a and compared with
// the figure recorded below, and a second process started from this program must drive the very same
// path. Within one process DemoTrackTest already compares two runs; this catches what differs only
// between runs of the program (addresses, allocation order, uninitialised memory, the environment).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/scenes/DemoTrackLayout.h"
#include "game/scenes/RunOutcome.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// 20 s of game time: the start deck, the jump, the kink, the bridge, the finish and a little after it.
constexpr int kFrames = 20 * 60;

// The hash of the whole path. It changes when the car's tuning, the physics, the autopilot or the
// track change; a failure says how to record the new figure.
constexpr uint64_t kRecordedPathHash = 0x478f96b74b0ac74a;

// The child process of SameInAFreshProcess writes its path, one hash per frame, to the file this
// names.
constexpr const char* kPathOutVariable = "SKYWAY_AUTOPILOT_PATH_OUT";
constexpr const char* kRecordedTest = "AutopilotPath.MatchesTheRecordedFigure";

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

uint64_t Fnv1a(uint64_t hash, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xffu;
        hash *= kFnvPrime;
    }
    return hash;
}

std::string Hex(uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

struct AutopilotRun {
    std::vector<uint64_t> hashAfterFrame;  // the running hash after each frame; the last is the figure
    engine::Vec3 end{0};
    std::string outcome;
};

AutopilotRun DriveTheTestTrack() {
    engine::World world;
    world.AddSystem<engine::physics::PhysicsWorld>();
    game::DemoTrackOptions options;
    options.autopilot = true;
    const game::DemoTrack track = game::BuildDemoTrackLayout(world, options);
    const engine::Transform& car = track.car->transform;
    AutopilotRun run;
    run.hashAfterFrame.reserve(kFrames);
    uint64_t hash = kFnvOffset;
    for (int frame = 0; frame < kFrames; ++frame) {
        world.Step(kFrame);
        const engine::Vec3 p = car.Position();
        const engine::Quat q = car.Rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash = Fnv1a(hash, v);
        run.hashAfterFrame.push_back(hash);
    }
    run.end = car.Position();
    run.outcome = track.car->GetComponent<game::RunOutcome>()->ResultName();
    return run;
}

TEST(AutopilotPath, MatchesTheRecordedFigure) {
    const AutopilotRun run = DriveTheTestTrack();
    ASSERT_EQ(run.hashAfterFrame.size(), static_cast<size_t>(kFrames));
    if (const char* out = std::getenv(kPathOutVariable)) {
        std::ofstream file(out);
        for (uint64_t h : run.hashAfterFrame) file << h << '\n';
        ASSERT_TRUE(file.good()) << "cannot write " << out;
    }
    EXPECT_EQ(run.outcome, "complete") << "the autopilot finishes the track within " << kFrames << " frames";
    EXPECT_EQ(Hex(run.hashAfterFrame.back()), Hex(kRecordedPathHash))
        << "The car's path on the test track is not the recorded one (it ended " << run.outcome << " at x " << run.end.x
        << ", y " << run.end.y << ", z " << run.end.z << ").\n"
        << "If the car was meant to drive differently (its tuning, the physics, the autopilot or the track\n"
        << "changed), record the new path: set kRecordedPathHash in tests/game/scenes/AutopilotPathTest.cpp\n"
        << "to " << Hex(run.hashAfterFrame.back()) << " and say why in the commit. If nothing of that was meant\n"
        << "to change, a run is no longer reproducible: look for what the change made depend on the machine.";
}

// Runs MatchesTheRecordedFigure in a second process of this program and compares its path with this
// process's, frame by frame, so a difference between processes shows where it begins.
TEST(AutopilotPath, SameInAFreshProcess) {
    testing_support::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string pathFile = (dir.Path() / "path.txt").string();
    const std::string logFile = (dir.Path() / "child.log").string();

    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) GTEST_SKIP() << "cannot find this program through /proc/self/exe: " << ec.message();

    // The child's environment: ours, without test-runner settings (a shard or an XML report would change
    // what it runs or writes), plus where to write the path.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("GTEST_", 0) != 0) env.emplace_back(*e);
    env.push_back(std::string(kPathOutVariable) + "=" + pathFile);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = std::string("--gtest_filter=") + kRecordedTest;
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << "cannot start " << self;

    // This process's run while the child drives its own.
    const AutopilotRun here = DriveTheTestTrack();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    std::ifstream log(logFile);
    std::stringstream childLog;
    childLog << log.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << "the second process did not end normally:\n" << childLog.str();

    std::vector<uint64_t> there;
    std::ifstream path(pathFile);
    for (uint64_t h = 0; path >> h;) there.push_back(h);
    ASSERT_EQ(there.size(), here.hashAfterFrame.size()) << "the second process's path is incomplete:\n"
                                                        << childLog.str();
    for (size_t frame = 0; frame < there.size(); ++frame) {
        ASSERT_EQ(Hex(there[frame]), Hex(here.hashAfterFrame[frame]))
            << "the two processes' paths part at frame " << frame + 1 << " of " << kFrames << " (game second "
            << static_cast<double>(frame + 1) * kFrame << ")";
    }
}

}  // namespace
