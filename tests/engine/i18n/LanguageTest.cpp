// The catalogue reader, the choice of language from the user's locales, and how a Message comes out
// in each language: placeholders, plural forms and digit grouping.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/i18n/Language.h"
#include "engine/i18n/Message.h"
#include "engine/i18n/MoCatalogue.h"
#include "support/i18n/MoWriter.h"

namespace {

using engine::i18n::Language;
using engine::i18n::Message;
using engine::i18n::MoCatalogue;
using engine::i18n::Tr;
using engine::i18n::TrC;
using engine::i18n::TrN;
using support::Compile;

std::vector<uint8_t> German() {
    using namespace std::string_literals;
    return Compile({{"", "Language: de\nPlural-Forms: nplurals=2; plural=(n != 1);\n"},
                    {"SETTINGS", "EINSTELLUNGEN"},
                    {"LEVEL {level}", "LEVEL {level}"},
                    {"{a} of {b}", "{b}: {a}"},
                    {"switch\x04ON", "AN"},
                    {"{n} coin short\0{n} coins short"s, "Noch {n} Münze\0Noch {n} Münzen"s},
                    {"Untranslated", ""}});
}

std::vector<uint8_t> Russian() {
    using namespace std::string_literals;
    return Compile(
        {{"", "Language: ru\n"},
         {"SETTINGS", "НАСТРОЙКИ"},
         {"{n} coin short\0{n} coins short"s, "Не хватает {n} монеты\0Не хватает {n} монет\0Не хватает {n} монет"s}});
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Language::Reset();
        ASSERT_TRUE(Language::Register("de", German()));
        ASSERT_TRUE(Language::Register("ru", Russian()));
        for (const char* other : {"pt_BR", "es", "fr"}) ASSERT_TRUE(Language::Register(other, Compile({{"", ""}})));
    }
    void TearDown() override { Language::Reset(); }
};

TEST(MoCatalogueTest, ReadsEntriesContextsPluralsAndTheHeader) {
    const std::vector<uint8_t> bytes = German();
    const auto c = MoCatalogue::Parse(bytes);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->HeaderField("Language"), "de");
    EXPECT_EQ(c->HeaderField("Missing"), "");
    ASSERT_TRUE(c->Find("SETTINGS"));
    EXPECT_EQ(c->Find("SETTINGS")->front(), "EINSTELLUNGEN");
    EXPECT_EQ(c->Find("ON"), nullptr);  // only with its context
    ASSERT_TRUE(c->Find("ON", "switch"));
    EXPECT_EQ(c->Find("ON", "switch")->front(), "AN");
    ASSERT_TRUE(c->Find("{n} coin short"));
    EXPECT_EQ(*c->Find("{n} coin short"), (std::vector<std::string>{"Noch {n} Münze", "Noch {n} Münzen"}));
    EXPECT_EQ(c->Find("Untranslated"), nullptr);  // an empty translation is none
}

TEST(MoCatalogueTest, RefusesDamagedFiles) {
    std::vector<uint8_t> good = German();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    cases.push_back({"cut in the strings", std::vector<uint8_t>(good.begin(), good.end() - 10)});
    std::vector<uint8_t> magic = good;
    magic[0] ^= 0xff;
    cases.push_back({"wrong magic", magic});
    std::vector<uint8_t> offset = good;
    const uint32_t far = 0x7fffffff;
    std::memcpy(offset.data() + 28 + 4, &far, 4);  // the first key's offset
    cases.push_back({"offset past the end", offset});
    std::vector<uint8_t> count = good;
    std::memcpy(count.data() + 8, &far, 4);
    cases.push_back({"count past the end", count});
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(MoCatalogue::Parse(c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    EXPECT_FALSE(Language::Register("xx", magic));
    EXPECT_FALSE(Language::Set("xx"));
}

TEST_F(LanguageTest, ChoosesFromThePreferredLocales) {
    struct Case {
        std::vector<std::string> preferred;
        std::string expected;
    };
    const Case cases[] = {
        {{"de_AT.UTF-8"}, "de"},       // another country of the language
        {{"pt-BR"}, "pt_BR"},          // SDL's spelling
        {{"pt_PT"}, "pt_BR"},          // the language's only catalogue
        {{"C.UTF-8", "ru_RU"}, "ru"},  // no language at all: the next
        {{"ja_JP", "it"}, "en"},       // none on offer: the source
        {{"en_GB", "de_DE"}, "en"},    // English first wins, with no catalogue of its own
        {{"sr@latin", "DE"}, "de"},    // modifiers and case
        {{}, "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(Language::Choose(c.preferred), c.expected) << c.preferred.size();
}

TEST_F(LanguageTest, MessagesResolveInTheCurrentLanguage) {
    const Message title = Tr("SETTINGS");
    const Message swapped = Tr("{a} of {b}").Arg("a", "3").Arg("b", "Stars");
    const Message unknown = Tr("Not in any catalogue");
    EXPECT_EQ(title.Resolve(), "SETTINGS");
    EXPECT_EQ(swapped.Resolve(), "3 of Stars");
    const uint64_t before = Language::Generation();
    ASSERT_TRUE(Language::Set("de"));
    EXPECT_NE(Language::Generation(), before);
    EXPECT_EQ(Language::Current(), "de");
    EXPECT_EQ(title.Resolve(), "EINSTELLUNGEN");
    EXPECT_EQ(swapped.Resolve(), "Stars: 3");  // a translation may move its placeholders
    EXPECT_EQ(unknown.Resolve(), "Not in any catalogue");
    EXPECT_EQ(TrC("switch", "ON").Resolve(), "AN");
    EXPECT_EQ(Tr("ON").Resolve(), "ON");
    EXPECT_EQ(Message("SETTINGS").Resolve(), "SETTINGS");  // verbatim is never translated
    EXPECT_EQ(Tr("LEVEL {level}").Arg("level", 12000).Resolve(), "LEVEL 12.000");
    EXPECT_EQ(Tr("{a} {missing}").Arg("a", "x").Resolve(), "x {missing}");
    EXPECT_EQ(Tr("{a}").Arg("a", Tr("SETTINGS")).Resolve(), "EINSTELLUNGEN");
    EXPECT_FALSE(Language::Set("it"));
    EXPECT_EQ(Language::Current(), "de");
}

TEST_F(LanguageTest, PluralFormsFollowEachLanguage) {
    struct Case {
        const char* language;
        long long n;
        const char* expected;
    };
    const Case cases[] = {
        {"en", 1, "1 coin short"},           {"en", 0, "0 coins short"},      {"en", 2, "2 coins short"},
        {"de", 1, "Noch 1 Münze"},           {"de", 5, "Noch 5 Münzen"},      {"ru", 1, "Не хватает 1 монеты"},
        {"ru", 21, "Не хватает 21 монеты"},  {"ru", 3, "Не хватает 3 монет"}, {"ru", 11, "Не хватает 11 монет"},
        {"ru", 112, "Не хватает 112 монет"}, {"pt_BR", 0, "0 coins short"},  // no translation: the English words by the
                                                                             // English rule
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Language::Set(c.language));
        EXPECT_EQ(TrN("{n} coin short", "{n} coins short", c.n).Resolve(), c.expected) << c.language << " " << c.n;
    }
    EXPECT_EQ(Language::PluralIndex("ru", 22), 1);
    EXPECT_EQ(Language::PluralIndex("ru", 25), 2);
    EXPECT_EQ(Language::PluralIndex("fr", 1), 0);
    EXPECT_EQ(Language::PluralIndex("fr", 2), 1);
}

TEST_F(LanguageTest, NumbersTakeTheLanguagesDigitGrouping) {
    struct Case {
        const char* language;
        long long n;
        const char* expected;
    };
    const Case cases[] = {
        {"en", 0, "0"},          {"en", 999, "999"},       {"en", 1234567, "1234567"},   {"en", -45000, "-45000"},
        {"de", 12345, "12.345"}, {"pt_BR", 1000, "1.000"}, {"ru", 12345, "12\u00a0345"}, {"fr", 1234, "1\u00a0234"},
        {"es", 1234, "1234"},    {"es", 12345, "12.345"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Language::Set(c.language));
        EXPECT_EQ(Language::GroupDigits(c.n), c.expected) << c.language << " " << c.n;
    }
    ASSERT_TRUE(Language::Set("en"));
    EXPECT_EQ(Language::GroupDigits(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

}  // namespace
