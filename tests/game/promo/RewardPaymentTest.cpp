// Rewards are paid once: a gift's coins in one store commit with its flag, a rewarded video's coins
// with the count of videos paid. A child process taking rewards over and over is killed at a moment
// the clock picks; after each reopening of its store the coins match exactly what the records say
// was paid. The coin badge counts up to a new balance.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/VideoNet.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/AdScript.h"
#include "game/frontend/CoinCounter.h"
#include "game/promo/GiftHandler.h"
#include "game/state/GameEnumsData.h"
#include "game/state/SaveData.h"
#include "game/state/Wallet.h"
#include "support/KillChild.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using engine::store::PreferenceStore;
using engine::store::Prefs;
using game::GameEnumsData;
using game::SaveData;
using game::Wallet;

constexpr int kStart = 100;

// In the child: takes the Like gift, then watches a rewarded video to its end, over and over;
// between rounds the gift is handed back (its flag and its coins, in one commit), so every round
// starts from a gift not taken. Each finished round is acknowledged on `ack`.
[[noreturn]] void TakeRewardsForever(const std::filesystem::path& file, int ack) {
    PreferenceStore::SetCurrent(PreferenceStore::Open(file));
    engine::World world;
    game::AdScript* ads = nullptr;
    game::GiftHandler* gifts = nullptr;
    world.Build([&] {
        ads = world.CreateObject("AdScript")->AddComponent<game::AdScript>();
        gifts = world.CreateObject("Gifts")->AddComponent<game::GiftHandler>();
    });
    world.Step(1.0 / 60);
    for (int round = 1;; ++round) {
        gifts->Gifts("Like");
        gifts->Gifts("Like");  // a second tap pays nothing
        ads->OnVideoNetDidFinish(engine::services::VideoNet::kRewardedPlacement,
                                 engine::services::ShowResult::Finished);
        Prefs::Transaction([&] {
            Prefs::SetString(GameEnumsData::isFbLike, "false");
            Prefs::SetInt(SaveData::totalCoins, Prefs::GetInt(SaveData::totalCoins) - gifts->fbLikeCoins);
        });
        if (write(ack, &round, sizeof round) != sizeof round) _exit(2);
    }
}

TEST(RewardPayment, AKillBetweenTapAndPaymentNeverPaysTwiceNorLosesARecordedPayment) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    {
        auto store = PreferenceStore::Open(file);
        store->SetInt(SaveData::totalCoins, kStart);
        store->SetString(GameEnumsData::isFbLike, "false");
    }
    const int likeCoins = game::GiftHandler().fbLikeCoins;
    const int videoCoins = game::AdScript().videoRewardCoins;
    std::mt19937 rng(9137);
    constexpr int kRounds = 16;
    int likedAtKill = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int killAfter = std::uniform_int_distribution<int>(1, 40)(rng);
        const auto [acked, status] =
            testing_support::KillChildAfterAcks(killAfter, [&](int ack) { TakeRewardsForever(file, ack); });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ASSERT_GE(acked, killAfter);

        auto store = PreferenceStore::Open(file);
        const bool liked = store->GetString(GameEnumsData::isFbLike) == "true";
        const int videos = store->GetInt(Wallet::rewardedVideosPaid, 0);
        const int expected = kStart + (liked ? likeCoins : 0) + videos * videoCoins;
        EXPECT_EQ(store->GetInt(SaveData::totalCoins), expected)
            << "round " << round << ": liked " << liked << ", " << videos << " videos paid";
        EXPECT_GE(videos, acked) << "every acknowledged video was paid";
        likedAtKill += liked;
        // The next round starts from the gift not taken, the videos' coins kept.
        store->SetString(GameEnumsData::isFbLike, "false");
        store->SetInt(SaveData::totalCoins, kStart + videos * videoCoins);
    }
    RecordProperty("killedWithTheGiftTaken", likedAtKill);
}

class CoinBadge : public testing_support::WorldFixture {};

TEST_F(CoinBadge, CountsUpToACreditedBalanceOverAMoment) {
    PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
    Prefs::SetInt(SaveData::totalCoins, 200);
    game::CoinCounter* counter = nullptr;
    engine::ui::Text* text = nullptr;
    world.Build([&] {
        engine::GameObject* badge = world.CreateObject("Badge");
        text = badge->AddComponent<engine::ui::Text>();
        counter = badge->AddComponent<game::CoinCounter>();
        counter->text = text;
    });
    StepFrames(1);
    EXPECT_EQ(text->GetText(), "200");
    Wallet::Credit(1000, nullptr);
    StepSeconds(game::CoinCounter::kCountSeconds / 2);
    EXPECT_GT(counter->Shown(), 200);
    EXPECT_LT(counter->Shown(), 1200) << "counting, not jumping";
    StepSeconds(game::CoinCounter::kCountSeconds / 2 + 0.05);
    EXPECT_EQ(text->GetText(), "1200");
    worldOwner.reset();
    PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
