#include "engine/platform/Locale.h"

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"

namespace engine::platform {
namespace {

TEST(LocaleTest, TheCountryIsTheRegionPartOfTheName) {
    struct Case {
        const char* name;
        const char* country;
    } cases[] = {
        {"en_US.UTF-8", "US"},
        {"en-GB", "GB"},
        {"my_MM@calendar=buddhist", "MM"},
        {"en_lr", "LR"},
        {"zh_Hant_TW", "TW"},
        {"de_DE.ISO-8859-1", "DE"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"de", ""},
        {"", ""},
        {"en_USA", ""},
        {"en_1A", ""},
        {"_", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Locale::CountryOf(c.name), c.country) << c.name;
}

TEST(LocaleTest, TheFirstSetVariableDecides) {
    testing_support::ScopedEnv all("LC_ALL", "");
    testing_support::ScopedEnv measurement("LC_MEASUREMENT", "en_GB.UTF-8");
    testing_support::ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(Locale::Country(), "GB") << "an empty variable is skipped";
    {
        testing_support::ScopedEnv over("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(Locale::Country(), "US");
    }
    {
        testing_support::ScopedEnv plain("LC_ALL", "C");
        EXPECT_EQ(Locale::Country(), "") << "a set variable without a country still decides";
    }
}

}  // namespace
}  // namespace engine::platform
