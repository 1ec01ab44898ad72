#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/PictureDecode.h"
#include "support/PromoServer.h"
#include "support/WorldFixture.h"

namespace {

using engine::net::HttpClient;
using engine::net::RequestLimits;
using engine::net::RequestPtr;
using testing_support::PromoServer;

class HttpClientTest : public testing_support::WorldFixture {
protected:
    // One server for the whole suite: starting Python costs more than the requests.
    static void SetUpTestSuite() { shared = std::make_unique<PromoServer>(); }
    static void TearDownTestSuite() { shared.reset(); }
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a machine without Python
        // skips these tests instead of failing them.
        if (!server.Started()) GTEST_SKIP() << "python3 cannot run the promotion server here";
        server.Fetch("/_reset");
    }
    // Frames of no game time while the answer travels; the network sets the pace, not a sleep.
    void Await(const RequestPtr& r) {
        // The deadline turns a request that is never answered into a failed test instead of a
        // hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!r->IsDone() && std::chrono::steady_clock::now() < end) {
            http.WaitForActivity(50);
            world.Step(0);
        }
        // A fatal assertion leaves only this helper; the calling test runs on, and its own checks
        // follow.
        ASSERT_TRUE(r->IsDone()) << r->Url();
    }

    // A picture comes as bytes and its asker decodes it, as the configuration reader does.
    engine::ui::SpritePtr AwaitPicture(const RequestPtr& r) {
        Await(r);
        if (!r->Succeeded()) return nullptr;
        const engine::ui::PictureDecodePtr decode = engine::ui::PictureDecode::Start(r->Text(), "Net");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!decode->IsDone() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        return decode->Picture();
    }

    static inline std::unique_ptr<PromoServer> shared;
    PromoServer& server = *shared;
    HttpClient& http = world.AddSystem<HttpClient>();
};

TEST_F(HttpClientTest, DocumentArrivesByteForByte) {
    const RequestPtr r = http.GetText(server.Url("/AdsetupXML.xml"));
    EXPECT_FALSE(r->IsDone());
    Await(r);
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Status(), 200);
    EXPECT_EQ(r->Text(), server.Fetch("/AdsetupXML.xml"));
    EXPECT_NE(r->Text().find("<VovovuvOvedu>"), std::string::npos);
}

struct FaultCase {
    const char* path;
    RequestLimits limits;
    bool succeeds;
    const char* errorPart;  // a fragment of the error text
};

class HttpFaultTest : public HttpClientTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HttpFaultTest, EndsWithTheRightOutcome) {
    const FaultCase& c = GetParam();
    // A path with a leading slash goes to the test server; the others are full URLs, used to try
    // schemes the client must refuse.
    const std::string url = c.path[0] == '/' ? server.Url(c.path) : c.path;
    const RequestPtr r = http.GetText(url, c.limits);
    Await(r);
    EXPECT_EQ(r->Succeeded(), c.succeeds) << c.path << ": " << r->Error();
    if (!c.succeeds) {
        EXPECT_NE(r->Error().find(c.errorPart), std::string::npos) << c.path << ": " << r->Error();
        EXPECT_TRUE(r->Text().empty());
    }
}

constexpr RequestLimits kDoc = HttpClient::kTextLimits;
// Both oversized documents must fail on the same limit of 262144 bytes, which is 256 KiB. One
// redirect succeeds and the other fails, so redirects are followed but not to every target. The
// fragment "ile" matches both "File" and "file".
INSTANTIATE_TEST_SUITE_P(
    Faults, HttpFaultTest,
    ::testing::Values(FaultCase{"/fault/404.xml", kDoc, false, "HTTP 404"},
                      FaultCase{"/no/such/file", kDoc, false, "HTTP 404"},
                      FaultCase{"/fault/huge-length.xml", kDoc, false, "larger than 262144 bytes"},
                      FaultCase{"/fault/huge-chunked.xml", kDoc, false, "larger than 262144 bytes"},
                      FaultCase{"/fault/redirect-file.xml", kDoc, false, "ile"},
                      FaultCase{"/fault/redirect.xml", kDoc, true, ""},
                      FaultCase{"/fault/drop.xml", kDoc, false, "transfer closed"},
                      FaultCase{"/fault/slow.xml", {.maxBytes = 1024, .timeoutSeconds = 0.3}, false, "timed out"},
                      FaultCase{"file:///etc/hostname", kDoc, false, "Protocol"},
                      FaultCase{"ftp://127.0.0.1/x", kDoc, false, "Protocol"}));

TEST_F(HttpClientTest, RefusedConnectionFails) {
    const RequestPtr r = http.GetText("http://127.0.0.1:" + std::to_string(PromoServer::UnusedPort()) + "/x");
    Await(r);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_FALSE(r->Error().empty());
}

TEST_F(HttpClientTest, PictureIsDecodedAndPlacedByItsCorner) {
    const RequestPtr r = http.GetText(server.Url("/img/icon_1.png"), HttpClient::kPictureLimits);
    const engine::ui::SpritePtr picture = AwaitPicture(r);
    ASSERT_TRUE(r->Succeeded()) << r->Error();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Rect().width, 256);
    EXPECT_EQ(picture->Rect().height, 144);
    EXPECT_EQ(picture->Pivot(), engine::Vec2(0));
}

TEST_F(HttpClientTest, BadPicturesGiveNoPicture) {
    // The transfer refuses some (over the cap, not found, dropped); the decoder refuses the rest.
    const struct {
        const char* path;
        bool transferFails;
    } cases[] = {{"/fault/garbage.png", false},     {"/fault/huge-dims.png", false}, {"/fault/huge-length.png", true},
                 {"/fault/huge-chunked.png", true}, {"/fault/404.png", true},        {"/fault/drop.png", true}};
    for (const auto& c : cases) {
        const RequestPtr r = http.GetText(server.Url(c.path), {.maxBytes = 1024 * 1024, .timeoutSeconds = 20});
        EXPECT_EQ(AwaitPicture(r), nullptr) << c.path;
        if (c.transferFails) {
            EXPECT_FALSE(r->Succeeded()) << c.path;
        }
    }
}

TEST_F(HttpClientTest, PostSendsJson) {
    const RequestPtr r = http.PostJson(server.Url("/v1/logs"), R"({"resourceLogs":[]})");
    Await(r);
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    // The space after the colon was not in the posted text, so the server has parsed and reprinted
    // the body. The exact match also needs the list to hold no earlier post.
    EXPECT_EQ(server.Fetch("/_collected"), R"([{"resourceLogs": []}])");
}

// A sequence waiting on a request resumes in the very frame the answer is read.
class Waiter : public engine::Component {
public:
    RequestPtr request;
    uint64_t resumedFrame = 0;
    engine::Sequence Wait() {
        // Reads the member when the sequence starts, so request must be set before StartSequence.
        co_await engine::net::WaitFor(request);
        resumedFrame = world().time.FrameCount();
    }
};

TEST_F(HttpClientTest, SequenceResumesInTheFrameTheAnswerArrives) {
    auto* waiter = world.CreateObject("Waiter")->AddComponent<Waiter>();
    waiter->request = http.GetText(server.Url("/AdsetupXML.xml"));
    waiter->StartSequence("Wait", waiter->Wait());
    uint64_t doneFrame = 0;
    for (int i = 0; i < 2000 && doneFrame == 0; ++i) {
        http.WaitForActivity(50);
        world.Step(0);
        if (waiter->request->IsDone()) doneFrame = world.time.FrameCount();
    }
    // Fatal, because both frame numbers start at 0 and would compare as equal if the answer had
    // not come.
    ASSERT_NE(doneFrame, 0u);
    EXPECT_EQ(waiter->resumedFrame, doneFrame);
}

TEST_F(HttpClientTest, ClientGoingAwayEndsItsRequests) {
    auto client = std::make_unique<HttpClient>();
    const RequestPtr r = client->GetText(server.Url("/fault/slow.xml"));
    client.reset();
    // The handle outlives its client, whose destruction ends the running request instead of
    // leaving a waiter hanging.
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), "cancelled");
}

}  // namespace

namespace {

TEST(HttpClientOfflineTest, RequestsFailAtTheNextPoll) {
    engine::net::HttpClient http;
    http.SetOffline(true);
    const engine::net::RequestPtr r = http.GetText("http://127.0.0.1:1/x");
    // Offline requests also finish in a later poll, so callers see the same order of states as
    // online.
    EXPECT_FALSE(r->IsDone());
    EXPECT_EQ(http.Running(), 0u) << "nothing reaches the network";
    http.Poll();
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), "offline");
}

}  // namespace
