// The game's languages: every catalogue built into the program reads, the system's locale picks one,
// and the player's stored choice overrides it (and survives a nonsense value).
#include "game/frontend/Languages.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/i18n/Language.h"
#include "engine/i18n/Message.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"

namespace {

using engine::i18n::Language;
using engine::store::PreferenceStore;
using engine::store::Prefs;
using game::Languages;

class LanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Language::Reset();
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
        setenv("LANG", "C.UTF-8", 1);
    }
    void TearDown() override {
        PreferenceStore::SetCurrent(nullptr);
        Language::Reset();
    }
};

TEST_F(LanguagesTest, TheSixLanguagesAreBuiltIn) {
    EXPECT_EQ(Languages::Codes(), (std::vector<std::string>{"en", "de", "es", "fr", "pt_BR", "ru"}));
    for (const std::string& code : Languages::Codes()) {
        ASSERT_TRUE(Language::Set(code));
        EXPECT_NE(Languages::NativeName(code), code);
        // Every catalogue translates the settings title, and each its own way.
        const std::string title = engine::i18n::Tr("SETTINGS").Resolve();
        if (code == "en") EXPECT_EQ(title, "SETTINGS");
        else EXPECT_NE(title, "SETTINGS") << code;
    }
}

TEST_F(LanguagesTest, TheSystemLocaleThenTheStoredChoiceDecide) {
    struct Case {
        const char* language;  // LANGUAGE, a list
        const char* lang;      // LANG
        const char* stored;    // nullptr: no choice stored
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", nullptr, "de"},   {nullptr, "pt_BR.UTF-8", nullptr, "pt_BR"},
        {"ru:fr", "fr_FR.UTF-8", nullptr, "ru"},   {nullptr, "ja_JP.UTF-8", nullptr, "en"},
        {nullptr, "de_DE.UTF-8", "fr", "fr"},      {nullptr, "de_DE.UTF-8", "", "de"},  // "" follows the system
        {nullptr, "de_DE.UTF-8", "klingon", "de"},                                      // nonsense: the system's
    };
    for (const Case& c : cases) {
        if (c.language) setenv("LANGUAGE", c.language, 1);
        else unsetenv("LANGUAGE");
        setenv("LANG", c.lang, 1);
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        if (c.stored) Prefs::SetString(Languages::languageKey, c.stored);
        Languages::Apply();
        EXPECT_EQ(Language::Current(), c.expected) << c.lang << " stored " << (c.stored ? c.stored : "-");
    }
    unsetenv("LANGUAGE");
}

TEST_F(LanguagesTest, ChoosingStoresTheChoiceAndSwitchesAtOnce) {
    setenv("LANG", "es_ES.UTF-8", 1);
    Languages::Apply();
    ASSERT_EQ(Language::Current(), "es");
    const uint64_t before = Language::Generation();
    Languages::Choose("ru");
    EXPECT_EQ(Language::Current(), "ru");
    EXPECT_NE(Language::Generation(), before);
    EXPECT_EQ(Prefs::GetString(Languages::languageKey), "ru");
    Languages::Choose("");
    EXPECT_EQ(Language::Current(), "es");
    EXPECT_EQ(Languages::Chosen(), "");
}

}  // namespace
