// Cost of the preference store's operations on a real file (WAL, synchronous=NORMAL): one committed write,
// one read, and opening an existing store as the game does at start-up. A level's end as the frame pays
// for it (its two writes; the sync to the disk runs on the store's worker), and the same waited for
// until it is on the disk, as going to the background does: the wait the frame is spared.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using engine::store::PreferenceStore;

void BM_SetIntCommitted(benchmark::State& state) {
    testing_support::TempDir dir;
    auto store = PreferenceStore::Open(dir.Path() / "prefs.db");
    int i = 0;
    for (auto _ : state) store->SetInt("totalCoins", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntCommitted);

void BM_SetStringCommitted(benchmark::State& state) {
    testing_support::TempDir dir;
    auto store = PreferenceStore::Open(dir.Path() / "prefs.db");
    std::string unlocked = "1000000000";
    int i = 0;
    for (auto _ : state) {
        unlocked[static_cast<size_t>(++i % 10)] ^= 1;
        store->SetString("vehicleUnlocked", unlocked);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetStringCommitted);

// LevelComplete: the next level unlocked, then the coins.
void BM_LevelEnd(benchmark::State& state) {
    testing_support::TempDir dir;
    auto store = PreferenceStore::Open(dir.Path() / "prefs.db");
    int i = 0;
    for (auto _ : state) {
        store->SetInt("levelUnlocked", ++i);
        store->SetInt("totalCoins", i * 100);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelEnd)->UseRealTime();

void BM_LevelEndOnTheDisk(benchmark::State& state) {
    testing_support::TempDir dir;
    auto store = PreferenceStore::Open(dir.Path() / "prefs.db");
    int i = 0;
    for (auto _ : state) {
        store->SetInt("levelUnlocked", ++i);
        store->SetInt("totalCoins", i * 100);
        store->WaitDurable();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelEndOnTheDisk)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    testing_support::TempDir dir;
    auto store = PreferenceStore::Open(dir.Path() / "prefs.db");
    for (int k = 0; k < 20; ++k) store->SetInt("key" + std::to_string(k), k);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key7"));
}
BENCHMARK(BM_GetInt);

void BM_OpenExisting(benchmark::State& state) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    {
        auto store = PreferenceStore::Open(file);
        for (int k = 0; k < 20; ++k) store->SetInt("key" + std::to_string(k), k);
    }
    for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::Open(file));
}
BENCHMARK(BM_OpenExisting)->Unit(benchmark::kMicrosecond);

void BM_SetIntInMemory(benchmark::State& state) {
    auto store = PreferenceStore::OpenInMemory();
    int i = 0;
    for (auto _ : state) store->SetInt("totalCoins", ++i);
}
BENCHMARK(BM_SetIntInMemory);

}  // namespace
