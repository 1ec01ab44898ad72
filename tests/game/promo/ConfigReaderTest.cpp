#include "PromoFixture.h"

#include "game/ads/ConfigValues.h"

namespace {

using game::ConfigValues;
using promo_test::PromoFixture;
using promo_test::ReadFile;

class ConfigReaderTest : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, so the server is
        // not used when it could not start. The base SetUp has to run before this check.
        if (!ServerUp()) GTEST_SKIP() << "python3 cannot run the promotion server here";
        server->Fetch("/_reset");
    }
    // The name must match the reader's gameXmlName, which the file name test below expects to end
    // up as AdsetupXML.xml.
    std::filesystem::path Cache() const { return dir.Path() / "AdsetupXML.xml"; }
};

TEST_F(ConfigReaderTest, CachesTheDocumentAsReceivedAndReadsIt) {
    Launch("/AdsetupXML.xml");
    AwaitDocument();
    // Compared with a second fetch of the same path, so the cache has to hold the text exactly as
    // sent, not a rewritten form of the parsed document.
    EXPECT_EQ(ReadFile(Cache()), server->Fetch("/AdsetupXML.xml"));
    const game::QuillonXMLReader& r = reader();
    // The raw text is kept beside the parsed list: "3_6_9" is stored as it stands and GetRateData
    // gives 3, 6 and 9.
    EXPECT_EQ(r.RateLevelNum, "3_6_9");
    EXPECT_EQ(r.GetRateData(), (std::vector<float>{3, 6, 9}));
    EXPECT_EQ(r.GetShareData(), (std::vector<float>{2, 6, 10}));
    EXPECT_EQ(r.adsOrderData, (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(r.rewardedAdsOrderData, (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(r.internalAdsOrderData.size(), 17u);
    EXPECT_EQ(r.MenuAdActive, 1);
    EXPECT_EQ(r.LC_delay, 2.5f);
    EXPECT_EQ(r.LF_Delay, 2.0f);
    EXPECT_EQ(r.showAdFromIndex, "3");
    EXPECT_EQ(r.OneSignalId, "5f2c8a4e-1b7d-4c3e-9a6f-0d8e2b4c6a1f");
    // This value is held by the advert controller and not by the reader, so it also shows that the
    // reader passes values on.
    EXPECT_EQ(ads().AdtoAdDelay, 40);
    EXPECT_EQ(r.MenuAdImageUrl, server->Url("/img/menu_ad.png"));
    EXPECT_NE(r.moreGamesIconLink_2.find("rooftopdrift"), std::string::npos);
}

TEST_F(ConfigReaderTest, StartsTheSixPicturesInTheDocumentsOrder) {
    Launch("/AdsetupXML.xml");
    AwaitDocument();
    // Read straight after the document, while all six downloads are still running. Once
    // AwaitPictures has run, this list no longer shows what was started.
    EXPECT_EQ(http->RunningUrls(),
              (std::vector<std::string>{server->Url("/img/menu_ad.png"), server->Url("/img/exit_ad.png"),
                                        server->Url("/img/more_games_1.png"), server->Url("/img/more_games_2.png"),
                                        server->Url("/img/icon_1.png"), server->Url("/img/icon_2.png")}));
    AwaitPictures();
    ASSERT_TRUE(ads().MenuAdImage->HasSprite());
    EXPECT_EQ(ads().MenuAdImage->GetSprite()->Rect().width, 256);
    EXPECT_EQ(ads().MenuAdImage->GetSprite()->Pivot(), engine::Vec2(0)) << "placed by its lower-left corner";
    EXPECT_TRUE(ads().MoreGamesImg2->HasSprite());
    // The two icons are kept as sprites on the reader, while the other pictures checked here go
    // into image components of the controller.
    EXPECT_NE(reader().moreGamesIcon1Sprite, nullptr);
    EXPECT_NE(reader().moreGamescon2Sprite, nullptr);
}

using Check = void (*)(const game::QuillonXMLReader&, const game::AdScript&);
// One document of the server's case folder with its expected result. The check is a plain function
// pointer, so the lambdas in the table may not capture anything.
struct DocumentCase {
    const char* name;
    size_t pictures;  // picture downloads running right after the reading
    // False means that exactly one format complaint is expected in the log; true means none.
    bool inFormat;
    Check check;
};

class DocumentCaseTest : public ConfigReaderTest, public ::testing::WithParamInterface<DocumentCase> {};

// Cases in the format are read to the end. A document not in the required format: what came before
// the fault is read, what follows keeps the scene's values, the pictures already started go on, and
// the hand-over still follows.
TEST_P(DocumentCaseTest, ReadsWhatTheFormatAllows) {
    const DocumentCase& c = GetParam();
    // Created before Launch, so that lines written while the document is being read are captured
    // too.
    testing_support::LogCapture log;
    Launch(std::string("/case/") + c.name + ".xml");
    const double t = AwaitDocument();
    // Counted before the pictures are awaited, because the number tells how far the reading came:
    // 6 for a full document, 2 when it stopped after the menu and exit pictures, 0 when it stopped
    // before the first.
    EXPECT_EQ(http->RunningUrls().size(), c.pictures);
    c.check(reader(), ads());
    size_t formatLines = 0;
    // The comparison gives 0 or 1, so the sum is the number of matching lines.
    for (const auto& l : log.Lines()) formatLines += l.text.find("not in the required format") != std::string::npos;
    EXPECT_EQ(formatLines, c.inFormat ? 0u : 1u);
    AwaitPictures();
    // The earliest hand-over is at t + 5, so at t + 4.9 the start scene must still be active in
    // every case.
    StepTo(t + 4.9);
    EXPECT_EQ(world.ActiveSceneName(), "Start");
    StepTo(t + 5.05);
    // The menu advert switch decides the way; either way the start scene is left by t + 14.
    if (reader().MenuAdActive != 1) {
        EXPECT_EQ(world.ActiveSceneName(), "Menu");
    }
    // 14 s is the longest wait, reached when the menu advert is on and its picture does not
    // arrive.
    StepTo(t + 14.1);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentCaseTest,
    ::testing::Values(
        DocumentCase{"five-orders", 6, true,
                     [](auto& r, auto&) {
                         EXPECT_EQ(r.adsOrderData, (std::vector<float>{0, 1, 2, 3, 1}));
                     }},
        DocumentCase{"two-menuad", 6, true,
                     [](auto& r, auto&) {
                         EXPECT_NE(r.MenuAdImageLink.find("megarampheroes"), std::string::npos) << "the first one";
                     }},
        DocumentCase{"word-showadfrom", 6, true,
                     [](auto& r, auto&) {
                         EXPECT_EQ(r.showAdFromIndex, "soon");
                         EXPECT_EQ(ConfigValues::IntOrZero(r.showAdFromIndex), 0);
                     }},
        DocumentCase{"upper-url", 0, false,
                     [](auto& r, auto&) {
                         EXPECT_EQ(r.MenuAdImageUrl, "");
                         EXPECT_EQ(r.MenuAdActive, 0);
                     }},
        DocumentCase{"abc-delay", 2, false,
                     [](auto& r, auto& a) {
                         EXPECT_EQ(r.MenuAdActive, 1);
                         EXPECT_EQ(a.AdtoAdDelay, 40);
                         EXPECT_EQ(r.LC_delay, 1.5f) << "the scene's";
                         EXPECT_EQ(r.moreGamesIconsActive, 0) << "the scene's";
                     }},
        DocumentCase{"12abc", 2, false,
                     [](auto& r, auto& a) {
                         EXPECT_EQ(r.AdsActive, 1);
                         EXPECT_EQ(a.AdtoAdDelay, 30) << "the scene's";
                         EXPECT_EQ(r.LC_delay, 1.5f);
                     }},
        // The document's numbers at the edges of 32 bits: the spacing timer counts the delay down
        // a second at a time, so only a delay a timer can hold (up to a day) is taken.
        DocumentCase{"delay-int-min", 2, false,
                     [](auto& r, auto& a) {
                         EXPECT_EQ(a.AdtoAdDelay, 30) << "the scene's";
                         EXPECT_EQ(r.LC_delay, 1.5f) << "the scene's";
                     }},
        DocumentCase{"delay-int-max", 2, false, [](auto&, auto& a) { EXPECT_EQ(a.AdtoAdDelay, 30); }},
        DocumentCase{"delay-a-day", 6, true, [](auto&, auto& a) { EXPECT_EQ(a.AdtoAdDelay, 86400); }},
        DocumentCase{"delay-huge-float", 2, false,
                     [](auto& r, auto& a) {
                         EXPECT_EQ(a.AdtoAdDelay, 40);
                         EXPECT_EQ(r.LC_delay, 1.5f) << "the scene's";
                     }},
        DocumentCase{"empty-entry", 2, false,
                     [](auto& r, auto&) {
                         EXPECT_EQ(r.RateLevelNum, "3__6") << "the raw text comes first";
                         EXPECT_FALSE(r.GetRateData().has_value());
                         EXPECT_EQ(r.OneSignalId, "5f2c8a4e-1b7d-4c3e-9a6f-0d8e2b4c6a1f");
                         EXPECT_EQ(r.AdsOrderValue, "0_1_2_3") << "the scene's";
                     }},
        DocumentCase{"missing-attribute", 2, false,
                     [](auto& r, auto&) {
                         EXPECT_EQ(r.GetShareData(), (std::vector<float>{2, 6, 10}));
                         EXPECT_EQ(r.ShareDescriptionText, "Having fun? Share Skyway Stunts with your friends!");
                         EXPECT_EQ(r.showAdFromIndex, "2") << "the scene's";
                         EXPECT_EQ(r.MoreGamesImgUrl1, "");
                     }},
        DocumentCase{"missing-element", 2, false, [](auto& r, auto&) { EXPECT_EQ(r.showAdFromIndex, "2"); }}),
    [](const auto& paramInfo) {
        std::string n = paramInfo.param.name;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return "d" + n;
    });

TEST_F(ConfigReaderTest, HandOverDirectWhenTheMenuAdvertIsOff) {
    Launch("/case/menuad-off.xml");
    const double t = AwaitDocument();
    // The checks at 4.95 s and 5.05 s enclose the hand-over at 5 s, and the loading page must go
    // away with the scene change.
    StepTo(t + 4.95);
    EXPECT_EQ(world.ActiveSceneName(), "Start");
    EXPECT_TRUE(objects.loadingPage->ActiveSelf());
    StepTo(t + 5.05);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_FALSE(objects.loadingPage->ActiveSelf());
    // Later than the 15.2 s at which the slowest menu advert in these tests appears, so a late one
    // would be caught.
    StepTo(t + 20);
    EXPECT_FALSE(objects.menuAd->ActiveSelf()) << "no menu advert in this run";
}

TEST_F(ConfigReaderTest, MenuAdvertWithItsPicture) {
    Launch("/AdsetupXML.xml");
    const double t = AwaitDocument();
    AwaitPictures();
    // Kept so that the end of the test can show that the very same sprite is displayed, not the
    // dummy or a second copy.
    const engine::ui::SpritePtr downloaded = ads().MenuAdImage->GetSprite();
    ASSERT_NE(downloaded, nullptr);
    // With its picture present the advert path leaves at t + 6, one second later than the direct
    // path. The advert itself follows 1.2 s after the menu, at t + 7.2.
    StepTo(t + 5.95);
    EXPECT_EQ(world.ActiveSceneName(), "Start");
    StepTo(t + 6.05);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_NE(world.Find("AdScript"), nullptr) << "the controller outlives the start scene";
    StepTo(t + 7.15);
    EXPECT_FALSE(objects.menuAd->ActiveSelf());
    StepTo(t + 7.25);
    EXPECT_TRUE(objects.menuAd->ActiveSelf());
    EXPECT_EQ(ads().MenuAdImage->GetSprite(), downloaded);
}

TEST_F(ConfigReaderTest, MenuAdvertWhosePictureNeverArrives) {
    Launch("/case/picture-never.xml");
    const double t = AwaitDocument();
    // Without a picture the start scene waits until t + 14. The same 1.2 s then apply, which gives
    // t + 15.2, and the dummy is shown.
    StepTo(t + 13.95);
    EXPECT_EQ(world.ActiveSceneName(), "Start");
    StepTo(t + 14.05);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    StepTo(t + 15.15);
    EXPECT_FALSE(objects.menuAd->ActiveSelf());
    StepTo(t + 15.25);
    EXPECT_TRUE(objects.menuAd->ActiveSelf());
    EXPECT_EQ(ads().MenuAdImage->GetSprite(), ads().dummyMenuAd);
}

TEST_F(ConfigReaderTest, OfflineLeavesTheCacheUnreadAndUntouched) {
    // The old cache is a well-formed document with the address "x". If it were read as a fallback,
    // MenuAdImageUrl would be "x" and not empty.
    ASSERT_TRUE(engine::net::WriteWholeFile(Cache(), "<VovovuvOvedu><MenuAd MenuAdImageurl=\"x\"/></VovovuvOvedu>"));
    const std::string before = ReadFile(Cache());
    Launch(UnusedAddress());
    const double t = AwaitDocument();
    EXPECT_EQ(ReadFile(Cache()), before);
    EXPECT_EQ(reader().MenuAdImageUrl, "") << "the cache is never a fallback";
    EXPECT_TRUE(http->RunningUrls().empty());
    StepTo(t + 5.05);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

TEST_F(ConfigReaderTest, CacheNameMustBeAPlainFileName) {
    // afterBuild changes the scene's reader during Launch, before the document is handled. A name
    // with a folder part is replaced by the standard name, and the cache is written under that.
    afterBuild = [](game::PromoObjects& o) { o.reader->gameXmlName = "../escape.xml"; };
    Launch("/AdsetupXML.xml");
    AwaitDocument();
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "escape.xml"));
    EXPECT_EQ(reader().gameXmlName, "AdsetupXML.xml");
    EXPECT_EQ(ReadFile(Cache()), server->Fetch("/AdsetupXML.xml"));
}

TEST_F(ConfigReaderTest, FailedCacheWriteStillReadsTheReceivedDocument) {
    // A directory of that name makes the file write fail. The five entries can then only come from
    // the received text, so reading does not depend on the cache file.
    std::filesystem::create_directory(Cache());  // a folder where the file should go
    Launch("/case/five-orders.xml");
    AwaitDocument();
    EXPECT_EQ(reader().adsOrderData.size(), 5u);
}

// An answer without a body ("no content") is no document: the cache keeps the last one.
TEST_F(ConfigReaderTest, AnAnswerWithNoContentKeepsTheCachedDocument) {
    std::ofstream(Cache()) << "<VovovuvOvedu/>";
    testing_support::LogCapture log;
    Launch("/fault/no-content.xml");
    AwaitDocument();
    EXPECT_TRUE(log.Contains("no document (HTTP 204)"));
    EXPECT_EQ(ReadFile(Cache()), "<VovovuvOvedu/>");
    EXPECT_EQ(reader().MenuAdActive, 0) << "the scene's";
}

class DocumentFaultTest : public ConfigReaderTest, public ::testing::WithParamInterface<const char*> {};

// A document that does not arrive whole: nothing read, nothing cached, the scene's values, the
// hand-over at t + 5, and one line from the web client.
TEST_P(DocumentFaultTest, RunsWithTheScenesValues) {
    // The settings are copied, changed and set back before Launch. Half a second lets the slow
    // case time out quickly.
    auto settings = engine::platform::Settings::Document();
    settings["net"]["documentTimeoutSeconds"] = 0.5;
    engine::platform::Settings::Set(settings);
    testing_support::LogCapture log;
    Launch(GetParam());
    const double t = AwaitDocument();
    EXPECT_EQ(reader().MenuAdActive, 0);
    EXPECT_EQ(reader().adsOrderData, (std::vector<float>{0, 1, 2, 3}));
    EXPECT_TRUE(http->RunningUrls().empty());
    size_t netLines = 0;
    for (const auto& l : log.Lines()) netLines += l.text.find("[Net]") != std::string::npos;
    EXPECT_EQ(netLines, 1u);
    const bool truncated = std::string(GetParam()).find("truncated") != std::string::npos;
    // A truncated answer arrives as a whole response: it is cached as received and read as not XML.
    EXPECT_EQ(std::filesystem::exists(Cache()), truncated);
    StepTo(t + 5.05);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

// No name function is given, so gtest numbers the cases from 0 in this order: /0 is the slow
// document and /5 the dropped connection.
INSTANTIATE_TEST_SUITE_P(Faults, DocumentFaultTest,
                         ::testing::Values("/fault/slow.xml", "/fault/404.xml", "/fault/huge-length.xml",
                                           "/fault/huge-chunked.xml", "/fault/redirect-file.xml", "/fault/drop.xml"));

TEST_F(ConfigReaderTest, TruncatedDocumentIsReadAsNothing) {
    testing_support::LogCapture log;
    Launch("/fault/truncated.xml");
    const double t = AwaitDocument();
    EXPECT_EQ(reader().MenuAdActive, 0);
    // The transfer itself succeeds here, so the complaint comes from the parser. The result is the
    // same as for a failed transfer: the scene's values and the hand-over at t + 5.
    EXPECT_TRUE(log.Contains("is not XML"));
    StepTo(t + 5.05);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

class PictureFaultTest : public ConfigReaderTest, public ::testing::WithParamInterface<const char*> {};

// Pictures that fail leave their targets as they were: the menu advert falls back to its dummy.
TEST_P(PictureFaultTest, TargetsStayAndTheDummyShows) {
    auto settings = engine::platform::Settings::Document();
    // Shortens only the picture limit, so the slow picture fails quickly while the document keeps
    // its normal time.
    settings["net"]["pictureTimeoutSeconds"] = 0.5;
    engine::platform::Settings::Set(settings);
    Launch(std::string("/case/pictures-") + GetParam() + ".xml");
    // Taken before the document is handled, so it is the scene's own picture and the later
    // comparison shows that a failed download did not replace it.
    const engine::ui::SpritePtr popupPicture = ads().MoreGamesImg1->GetSprite();
    const double t = AwaitDocument();
    AwaitPictures();
    EXPECT_FALSE(ads().MenuAdImage->HasSprite());
    EXPECT_EQ(ads().MoreGamesImg1->GetSprite(), popupPicture) << "the scene's picture stays";
    EXPECT_EQ(reader().moreGamesIcon1Sprite, nullptr);
    EXPECT_EQ(reader().MenuAdActive, 1) << "the document itself was read";
    // Past the longest path, 14 + 1.2 = 15.2 s, so one check fits failures that are known at once
    // as well as those that need the timeout.
    StepTo(t + 15.25);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_TRUE(objects.menuAd->ActiveSelf());
    EXPECT_EQ(ads().MenuAdImage->GetSprite(), ads().dummyMenuAd);
}

INSTANTIATE_TEST_SUITE_P(Faults, PictureFaultTest,
                         ::testing::Values("404", "garbage", "huge-length", "huge-chunked", "huge-dims",
                                           "redirect-file", "drop", "slow"),
                         [](const auto& paramInfo) {
                             std::string n = paramInfo.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST(ConfigValuesTest, StrictNumbersAndLists) {
    EXPECT_EQ(ConfigValues::Int("12"), 12);
    EXPECT_EQ(ConfigValues::Int("-3"), -3);
    // The whole text has to be a number: a leading space, a decimal point or trailing letters
    // refuse it. 99999999999 does not fit a 32-bit int and is refused, not wrapped or clamped.
    for (const char* bad : {"", "abc", "12abc", " 12", "1.5", "99999999999"})
        EXPECT_FALSE(ConfigValues::Int(bad)) << bad;
    EXPECT_EQ(ConfigValues::Float("1.5"), 1.5f);
    EXPECT_EQ(ConfigValues::Float("2"), 2.0f);
    // Stricter than the usual library parsers, which accept exponents, nan and inf. A decimal
    // comma is refused as well.
    for (const char* bad : {"", "abc", "1,5", "1e3", "nan", "inf", "1.5x"})
        EXPECT_FALSE(ConfigValues::Float(bad)) << bad;
    EXPECT_EQ(ConfigValues::FloatList("3_6_9"), (std::vector<float>{3, 6, 9}));
    EXPECT_EQ(ConfigValues::IntList("7"), (std::vector<int>{7}));
    // One empty or bad entry refuses the entire list, wherever it stands; no partial list comes
    // back. A single number without a separator is a valid list.
    for (const char* bad : {"", "3__6", "3_6_", "_3", "3_x"}) EXPECT_FALSE(ConfigValues::FloatList(bad)) << bad;
    EXPECT_EQ(ConfigValues::IntOrZero("soon"), 0);
    EXPECT_EQ(ConfigValues::IntOrZero("4"), 4);
}

}  // namespace
