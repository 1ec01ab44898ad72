// The life of every level of content/levels.json: each carries its actors, and its birds fly their
// loops clear of the track, meeting only the waypoint they head for, once per entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/level/BirdsController.h"
#include "game/level/BirdsPathContainer.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelFile.h"
#include "game/scenes/GameSystems.h"
#include "support/ContentDir.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

struct Entry {
    std::string file;
    std::optional<LevelDesc> level;
};

const std::vector<Entry>& Levels() {
    static const std::vector<Entry> levels = [] {
        std::vector<Entry> out;
        const LevelCatalogue list = LevelCatalogue::Read(testing_support::ContentDir() + "/levels.json", "levels.json");
        for (const LevelEntry& e : list.levels)
            out.push_back({e.file, LevelFile::Read(testing_support::ContentDir() + "/" + e.file, e.file)});
        return out;
    }();
    return levels;
}

struct Box {
    Vec3 min, max;
};
Box BoxOf(const Vec3& centre, const Vec3& size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
bool Overlap(const Box& a, const Box& b, float margin = 0) {
    return a.min.x - margin < b.max.x && b.min.x - margin < a.max.x && a.min.y - margin < b.max.y &&
           b.min.y - margin < a.max.y && a.min.z - margin < b.max.z && b.min.z - margin < a.max.z;
}
float Distance(const Vec3& p, const Box& b) { return glm::length(glm::max(glm::max(b.min - p, p - b.max), Vec3(0))); }

class LevelLife : public ::testing::TestWithParam<size_t> {};

TEST_P(LevelLife, EveryLevelHasLife) {
    const Entry& e = Levels().at(GetParam());
    ASSERT_TRUE(e.level) << e.file;
    const LevelActors& a = e.level->actors;
    EXPECT_TRUE(a.helicopter) << e.file;
    EXPECT_FALSE(a.flocks.empty()) << e.file;
    EXPECT_FALSE(a.signs.empty()) << e.file;
    EXPECT_FALSE(a.scrolls.empty()) << e.file;
}

// Waypoint volumes: far apart, never overlapping one another, the track or its volumes.
TEST_P(LevelLife, WaypointVolumesStandApartAndClearOfTheTrack) {
    const Entry& e = Levels().at(GetParam());
    ASSERT_TRUE(e.level);
    std::vector<Box> volumes;
    for (const LevelFlock& f : e.level->actors.flocks)
        for (const Vec3& w : f.waypoints) volumes.push_back(BoxOf(w, Vec3(f.volume)));
    for (size_t i = 0; i < volumes.size(); ++i)
        for (size_t j = i + 1; j < volumes.size(); ++j) {
            const Vec3 ci = (volumes[i].min + volumes[i].max) * 0.5f, cj = (volumes[j].min + volumes[j].max) * 0.5f;
            EXPECT_GT(glm::length(ci - cj), 40) << e.file << ": waypoints " << i << " and " << j << " are close";
            EXPECT_FALSE(Overlap(volumes[i], volumes[j])) << e.file;
        }
    for (const Box& v : volumes) {
        for (const LevelItem& p : e.level->pieces)
            EXPECT_FALSE(Overlap(v, BoxOf(p.position, p.size), 20)) << e.file << ": a waypoint by " << p.name;
        for (const LevelItem& t : e.level->triggers)
            if (t.tag != "Fail") {
                EXPECT_FALSE(Overlap(v, BoxOf(t.position, t.size), 10)) << e.file << ": " << t.name;
            }
    }
}

// Records the waypoints its bird enters, in order.
class Entered : public engine::Component {
public:
    std::vector<std::string> names;

protected:
    void OnTriggerEnter(const engine::Contact& c) override {
        if (c.other->CompareTag("birdpath"))
            names.push_back(c.other->transform.Parent()->gameObject().Name() + "/" + c.other->Name());
    }
};

TEST_P(LevelLife, BirdsFlyTheirLoopsClearOfTheTrack) {
    const Entry& e = Levels().at(GetParam());
    ASSERT_TRUE(e.level);
    engine::World world;
    GameSystemsOptions options;
    options.audioDevice = false;
    AddGameSystems(world, options);
    GameObject* root = LevelFile::Build(world, *e.level);
    root->SetActive(true);
    std::vector<Box> track;
    for (const LevelItem& p : e.level->pieces) track.push_back(BoxOf(p.position, p.size));
    std::vector<std::pair<BirdsController*, Entered*>> birds;
    for (auto* b : world.FindObjectsOfType<BirdsController>())
        birds.push_back({b, b->gameObject().AddComponent<Entered>()});
    ASSERT_FALSE(birds.empty());
    float nearest = 1e9f;
    for (int i = 0; i < 30 * 150; ++i) {
        world.Step(1.0 / 30);
        if (i % 10) continue;
        for (auto& [bird, seen] : birds) {
            for (const Box& b : track) nearest = std::min(nearest, Distance(bird->transform().Position(), b));
        }
    }
    EXPECT_GT(nearest, 15) << e.file << ": a bird came close to the track";
    size_t loops = 0;
    for (auto& [bird, seen] : birds) {
        const std::string path = bird->pathContainer->gameObject().Name();
        const size_t count = bird->pathContainer->waypoints.size();
        ASSERT_GE(seen->names.size(), count) << e.file << ": " << bird->gameObject().Name() << " flew too little";
        for (size_t k = 0; k < seen->names.size(); ++k)
            EXPECT_EQ(seen->names[k], path + "/Waypoint " + std::to_string(k % count + 1))
                << e.file << ": " << bird->gameObject().Name() << ", entry " << k;
        loops += seen->names.size() / count;
    }
    EXPECT_GT(loops, 0u);
}

std::vector<size_t> AllLevels() {
    std::vector<size_t> out;
    for (size_t i = 0; i < Levels().size(); ++i) out.push_back(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Content, LevelLife, ::testing::ValuesIn(AllLevels()), [](const auto& paramInfo) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02zu", paramInfo.param + 1);
    return std::string(name);
});

}  // namespace
}  // namespace game
