/*
 * Checks the keys that progress is stored under and the accessors for the rate and share flags.
 * The fixture gives each of its tests an empty in-memory store; the flag tests write through an
 * accessor or Prefs and read back through the other. The last test stands apart and only reads
 * static counters.
 */
#include "game/state/GameEnumsData.h"
#include "game/state/SaveData.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"

using engine::store::PreferenceStore;
using engine::store::Prefs;
using game::GameEnumsData;
using game::SaveData;

namespace {

// Each test starts from an empty store of its own.
class KeyHolders : public ::testing::Test {
protected:
    void SetUp() override { PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory()); }
    void TearDown() override { PreferenceStore::SetCurrent(nullptr); }
};

}  // namespace

TEST_F(KeyHolders, KeyNamesAreTheStoredOnes) {
    // Stored data is found by these strings, so changing one would orphan values saved earlier.
    // Two field names end in _GED while their strings do not.
    const std::pair<std::string_view, std::string_view> names[] = {
        {SaveData::vehicleUnlocked, "vehicleUnlocked"},
        {SaveData::totalCoins, "totalCoins"},
        {SaveData::levelUnlocked, "levelUnlocked"},
        {GameEnumsData::isFbLike, "isFbLike"},
        {GameEnumsData::isShare, "isShare"},
        {GameEnumsData::isSubscribe, "isSubscribe"},
        {GameEnumsData::isLevelUnlocked_GED, "isLevelUnlocked"},
        {GameEnumsData::vehicleBought_GED, "vehicleBought"},
        {GameEnumsData::RateSharePopupIndex, "RateSharePopupIndex"},
    };
    for (const auto& [field, stored] : names) EXPECT_EQ(field, stored);
}

TEST_F(KeyHolders, RateAndShareFlagsAreIntegersUnderTheirKeys) {
    EXPECT_EQ(GameEnumsData::isRadeDone(), 0);
    EXPECT_EQ(GameEnumsData::isShareDone(), 0);
    // Reading a flag that was never set gives 0 and must not create the key.
    EXPECT_FALSE(Prefs::HasKey("ratedone"));

    GameEnumsData::isRadeDone(1);
    EXPECT_EQ(GameEnumsData::isRadeDone(), 1);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::GetInt("ratedone", -1), 1);
    EXPECT_EQ(GameEnumsData::isShareDone(), 0) << "the two flags are separate keys";

    // The value is kept as given, not reduced to 0 or 1.
    GameEnumsData::isShareDone(7);
    EXPECT_EQ(Prefs::GetInt("sharedone", -1), 7);
    EXPECT_EQ(GameEnumsData::isShareDone(), 7);
}

TEST_F(KeyHolders, AStringUnderARateKeyReadsAsNotDone) {
    // Text is not converted to a number, so even "1" reads as 0.
    Prefs::SetString("ratedone", "1");
    EXPECT_EQ(GameEnumsData::isRadeDone(), 0);
}

TEST(GameEnumsDataCounters, StartAtTheirLaunchValues) {
    EXPECT_EQ(GameEnumsData::showAdFromIndex, 1);
    EXPECT_EQ(GameEnumsData::adsOrder, 0);
    EXPECT_EQ(GameEnumsData::rewardedAdsOrder, 0);
    EXPECT_EQ(GameEnumsData::internalAdsOrder, 0);
}
