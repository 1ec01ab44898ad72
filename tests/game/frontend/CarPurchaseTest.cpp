// Buying a car from the car page is one commit of the store: a process killed at any moment of a
// purchase leaves either the car owned and its price paid, or neither.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "game/frontend/CarSelection.h"
#include "game/state/SaveData.h"
#include "support/KillChild.h"
#include "support/TempDir.h"

namespace {

using engine::store::PreferenceStore;
using engine::store::Prefs;
using game::SaveData;

constexpr int kPrice = 5000;

// In the child: the car page shows car 1 and buys it, over and over; between purchases the test
// hands the car back and refunds its price (in one commit of its own), so every purchase starts from
// the same store. Each finished round is acknowledged on `ack`.
[[noreturn]] void BuyForever(const std::filesystem::path& file, int ack) {
    PreferenceStore::SetCurrent(PreferenceStore::Open(file));
    engine::World world;
    engine::GameObject* page = world.CreateObject("Car Page");
    auto* cars = page->AddComponent<game::CarSelection>();
    for (int i = 0; i < 2; ++i) cars->myVehicle.emplace_back(world.CreateObject("Car " + std::to_string(i), page));
    cars->vehicleCostArray = {0, kPrice};
    cars->vehicleIndex = 1;
    world.Step(1.0 / 60);  // the first frame reads the unlock string
    for (int round = 1;; ++round) {
        cars->BuyVehicle(1);
        if (Prefs::GetString(SaveData::vehicleUnlocked) != "11" || Prefs::GetInt(SaveData::totalCoins) != 0) _exit(3);
        Prefs::Transaction([] {
            Prefs::SetString(SaveData::vehicleUnlocked, "10");
            Prefs::SetInt(SaveData::totalCoins, Prefs::GetInt(SaveData::totalCoins) + kPrice);
        });
        if (write(ack, &round, sizeof round) != sizeof round) _exit(2);
    }
}

TEST(CarPurchase, AKillMidPurchaseNeitherGivesTheCarAwayNorTakesTheCoins) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    {
        auto store = PreferenceStore::Open(file);
        store->SetString(SaveData::vehicleUnlocked, "10");
        store->SetInt(SaveData::totalCoins, kPrice);
    }
    // The kill moments come from the clock; the seed fixes how many purchases each round lets pass.
    std::mt19937 rng(4217);
    constexpr int kRounds = 20;
    int bought = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int killAfter = std::uniform_int_distribution<int>(1, 60)(rng);
        const auto [acked, status] =
            testing_support::KillChildAfterAcks(killAfter, [&](int ack) { BuyForever(file, ack); });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself (status " << status << "): a purchase went wrong while it lived";
        ASSERT_GE(acked, killAfter);

        auto store = PreferenceStore::Open(file);
        const std::string owned = store->GetString(SaveData::vehicleUnlocked);
        const int coins = store->GetInt(SaveData::totalCoins);
        const bool whole = (owned == "11" && coins == 0) || (owned == "10" && coins == kPrice);
        EXPECT_TRUE(whole) << "round " << round << ": cars " << owned << " with " << coins << " coins";
        if (owned == "11") ++bought;
        // The next round starts from an unbought car again.
        store->SetString(SaveData::vehicleUnlocked, "10");
        store->SetInt(SaveData::totalCoins, kPrice);
    }
    RecordProperty("killedAfterThePurchase", bought);
}

}  // namespace
