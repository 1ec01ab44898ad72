/*
 * Checks which addresses the game may open, what is remembered of them, and how shared text
 * becomes a mail link. Open answers as IsAllowed does and records only what it accepted, so the
 * tests read the outcome back from Opened. Share ends in the same record, although a mailto link
 * handed to Open directly is refused. The records are static, so each test starts by clearing
 * them.
 */
#include <gtest/gtest.h>

#include "engine/platform/Links.h"
#include "engine/platform/Share.h"

namespace {

using engine::platform::Links;
using engine::platform::Share;

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Links::SetLaunching(false);
        Links::ClearOpened();
        Share::ClearSent();
    }
};

TEST_F(LinksTest, OnlyWebAndStoreLinksOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched whatever its case, but it is not enough alone: a bare "https:" or
    // "market:" is refused, and so is a link with a blank or line break in it.
    for (const Case& c :
         {Case{"https://play.google.com/store/apps/details?id=rid.idarozaridov.a", true},
          Case{"http://example.com/x", true}, Case{"HTTPS://EXAMPLE.COM", true},
          Case{"market://details?id=rid.idarozaridov.a", true}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"intent://scan/#Intent;end", false},
          Case{"mailto:someone@example.com", false}, Case{"/usr/bin/xterm", false}, Case{"", false},
          Case{"https:", false}, Case{"https://a b", false}, Case{"https://a\n--x", false}, Case{"market:", false}}) {
        EXPECT_EQ(Links::IsAllowed(c.url), c.opens) << c.url;
        EXPECT_EQ(Links::Open(c.url), c.opens) << c.url;
    }
    // Accepted links are recorded in order and exactly as given; the upper-case one is not
    // normalised.
    EXPECT_EQ(Links::Opened(),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=rid.idarozaridov.a",
                                        "http://example.com/x", "HTTPS://EXAMPLE.COM",
                                        "market://details?id=rid.idarozaridov.a"}));
}

TEST_F(LinksTest, KeepsTheLatestLinks) {
    for (int i = 0; i < 100; ++i) Links::Open("https://example.com/" + std::to_string(i));
    // The record holds 64 links and drops the oldest first: of 0 to 99, the first 36 go, leaving
    // 36 to 99.
    ASSERT_EQ(Links::Opened().size(), 64u);
    EXPECT_EQ(Links::Opened().back(), "https://example.com/99");
    EXPECT_EQ(Links::Opened().front(), "https://example.com/36");
}

TEST_F(LinksTest, ShareBecomesAMailDraft) {
    Share::SendText("https://x.test/?id=a&b", "Skyway Stunts  -PLAY! 100%");
    ASSERT_EQ(Share::SentTexts().size(), 1u);
    EXPECT_EQ(Share::SentTexts()[0].subject, "https://x.test/?id=a&b");
    EXPECT_EQ(Share::SentTexts()[0].text, "Skyway Stunts  -PLAY! 100%");
    ASSERT_EQ(Links::Opened().size(), 1u);
    // Both parts are percent-encoded. A raw & in the subject would start a new mail field, and
    // each of the two spaces becomes its own %20.
    EXPECT_EQ(Links::Opened()[0],
              "mailto:?subject=https%3A%2F%2Fx.test%2F%3Fid%3Da%26b&body=Skyway%20Stunts%20%20-PLAY%21%20100%25");
}

}  // namespace
