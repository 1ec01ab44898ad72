#pragma once
// The coin balance ("totalCoins") as the promotion's rewards pay into it: each credit is one store
// commit together with the record that says the reward was paid (a gift's flag, the count of videos
// paid), so a crash never pays a reward twice nor loses one that was recorded.
#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

class Wallet {
public:
    // The count of rewarded videos paid so far: the record each video's coins are committed with.
    static constexpr std::string_view rewardedVideosPaid = "rewardedVideosPaid";

    // Adds `coins` to the balance in the same commit as the writes of `record`.
    static void Credit(int coins, const std::function<void()>& record);
    static int Balance();
    // Moves on each credit, so a coin badge on screen knows to count up to the new balance.
    static uint64_t Revision() { return revision_; }

private:
    static inline uint64_t revision_ = 0;
};

}  // namespace game
