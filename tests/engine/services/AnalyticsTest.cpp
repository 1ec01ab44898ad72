#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Analytics.h"
#include "support/PromoServer.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using engine::services::Analytics;
using engine::services::AnalyticsSettings;
using engine::services::ProgressionStatus;
using testing_support::PromoServer;

// A file that is missing gives an empty list, so a test sees a wrong count and not an exception.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class AnalyticsTest : public testing_support::WorldFixture {
protected:
    // An empty collector means the local file only. With the default batch, two events make a full
    // batch; a smaller one waits up to the 5 seconds of flushSeconds.
    Analytics& Add(std::string collector, size_t batch = 2) {
        AnalyticsSettings s;
        s.eventLog = dir.Path() / "events.log";
        s.collector = std::move(collector);
        s.batchSize = batch;
        s.flushSeconds = 5;
        return world.AddSystem<Analytics>(world, s);
    }
    // Frames of `dt` until the collector has answered what is in flight.
    void Settle(Analytics& a, double dt) {
        // The limit is real time, because the requests really go over the network. It keeps a
        // silent collector from hanging the test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The body runs before the condition is checked, since a batch may start only during a
        // step and nothing would be in flight yet.
        do {
            http.WaitForActivity(50);
            world.Step(dt);
        } while (http.Running() > 0 && std::chrono::steady_clock::now() < end);
        // A step of zero length gives the systems one more turn without moving the clock towards
        // the next flush.
        world.Step(0);
        (void)a;
    }
    testing_support::TempDir dir;
    // Added while the fixture is built, so the HTTP client is in the world before Add brings in
    // Analytics.
    engine::net::HttpClient& http = world.AddSystem<engine::net::HttpClient>();
};

TEST_F(AnalyticsTest, EveryEventGoesToTheLocalLog) {
    Analytics& a = Add("");
    Analytics::Initialize();
    Analytics::ProgressionEvent(ProgressionStatus::Start, "AdscriptScene", "GameOpened");
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "My_InternalAdClicked7");
    EXPECT_TRUE(a.Initialized());
    // The file is read while the system still runs, so each event must be written out at once and
    // not at shutdown.
    const auto lines = Lines(dir.Path() / "events.log");
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["status"], "start");
    EXPECT_EQ(first["progression01"], "AdscriptScene");
    EXPECT_EQ(first["progression02"], "GameOpened");
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["status"], "complete");
    // An argument left out leaves its key out too; it is not written as an empty string.
    EXPECT_FALSE(second.contains("progression02"));
    EXPECT_EQ(a.PendingCount(), 0u) << "nothing waits without a collector";
}

TEST_F(AnalyticsTest, BatchesReachACollectorAsOpenTelemetryLogs) {
    PromoServer receiver;
    // Without a working receiver there is nothing to measure, so the test is skipped, not failed.
    if (!receiver.Started()) GTEST_SKIP() << "python3 cannot run the receiver here";
    Analytics& a = Add(receiver.Url("/"), 2);
    Analytics::ProgressionEvent(ProgressionStatus::Start, "My_Menu1");
    StepFrames(3);
    EXPECT_EQ(http.Running(), 0u) << "one event waits for a full batch";
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "My_LevelFail3");
    // The second and third events arrive before any frame runs. The batch takes two, so one is
    // sent later: 2 sent and 1 pending.
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "GameOverAdClicked :", "Menu");
    Settle(a, testing_support::kFrame);
    EXPECT_EQ(a.SentCount(), 2u);
    EXPECT_EQ(a.PendingCount(), 1u);
    // The third goes when its batch is due, full or not.
    StepSeconds(5.1);
    Settle(a, testing_support::kFrame);
    EXPECT_EQ(a.SentCount(), 3u);

    const auto bodies = nlohmann::json::parse(receiver.Fetch("/_collected"));
    ASSERT_EQ(bodies.size(), 2u);
    const auto& first = bodies[0]["resourceLogs"][0];
    EXPECT_EQ(first["resource"]["attributes"][0]["key"], "service.name");
    const auto& records = first["scopeLogs"][0]["logRecords"];
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["body"]["stringValue"], "start My_Menu1");
    // Attributes are read by position, so their order in the record matters to this test.
    EXPECT_EQ(records[1]["attributes"][1]["value"]["stringValue"], "fail");
    // The JSON form of OpenTelemetry data writes 64-bit integers as strings, because many JSON
    // readers lose digits in large numbers.
    EXPECT_TRUE(records[0]["timeUnixNano"].is_string());
    const auto& last = bodies[1]["resourceLogs"][0]["scopeLogs"][0]["logRecords"];
    ASSERT_EQ(last.size(), 1u);
    // The body joins the status and the parts with single spaces and keeps the colon inside the
    // first part.
    EXPECT_EQ(last[0]["body"]["stringValue"], "complete GameOverAdClicked : Menu");
    EXPECT_EQ(receiver.Fetch("/_requests"), "POST /v1/logs\nPOST /v1/logs\n");
}

// A collector that is down does not lose the batch: it is kept to be tried again after a wait.
TEST_F(AnalyticsTest, CollectorDownKeepsTheBatchWithOneLine) {
    Analytics& a = Add("http://127.0.0.1:" + std::to_string(PromoServer::UnusedPort()), 2);
    testing_support::LogCapture log;
    Analytics::ProgressionEvent(ProgressionStatus::Start, "a");
    Analytics::ProgressionEvent(ProgressionStatus::Start, "b");
    Settle(a, testing_support::kFrame);
    EXPECT_EQ(a.DroppedCount(), 0u);
    EXPECT_EQ(a.PendingCount(), 2u);
    EXPECT_EQ(a.RetryCount(), 1u);
    EXPECT_EQ(a.SentCount(), 0u);
    size_t lines = 0;
    for (const auto& l : log.Lines()) lines += l.text.find("did not take 2 events") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(Lines(dir.Path() / "events.log").size(), 2u) << "the local log keeps them";
}

std::vector<std::string> CollectedIds(const PromoServer& receiver) {
    std::vector<std::string> ids;
    for (const auto& body : nlohmann::json::parse(receiver.Fetch("/_collected")))
        for (const auto& record : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"])
            for (const auto& attribute : record["attributes"])
                if (attribute["key"] == "event.id") ids.push_back(attribute["value"]["stringValue"]);
    return ids;
}

std::vector<std::string> LoggedIds(const std::filesystem::path& log) {
    std::vector<std::string> ids;
    for (const auto& line : Lines(log)) ids.push_back(nlohmann::json::parse(line)["eventId"]);
    return ids;
}

// A collector that answers 500 for a while, then takes everything: every event reaches it once, in
// the order made, after waits that grow (with jitter) between the tries.
TEST_F(AnalyticsTest, RefusedBatchesAreTriedAgainUntilEveryEventArrivesOnce) {
    PromoServer receiver;
    if (!receiver.Started()) GTEST_SKIP() << "python3 cannot run the receiver here";
    Analytics& a = Add(receiver.Url("/flaky/4"), 2);
    std::vector<double> waits;
    for (int i = 0; i < 7; ++i) Analytics::ProgressionEvent(ProgressionStatus::Start, "event" + std::to_string(i));
    for (int round = 0; round < 20 && (a.PendingCount() > 0 || http.Running() > 0); ++round) {
        Settle(a, testing_support::kFrame);
        const double wait = a.NextAttemptAt() - world.time.UnscaledNow();
        if (a.RetryCount() > waits.size()) waits.push_back(wait);
        // Past the wait, and past the flush time of a batch that is not full.
        StepSeconds(std::max(wait, 5.1) + 0.01);
    }
    EXPECT_EQ(a.RetryCount(), 4u);
    EXPECT_EQ(a.DroppedCount(), 0u);
    EXPECT_EQ(a.SentCount(), 7u);
    ASSERT_EQ(waits.size(), 4u);
    for (size_t i = 0; i < waits.size(); ++i) {
        const double base = 2.0 * (1 << i);
        EXPECT_GE(waits[i], 0.5 * base) << i;
        EXPECT_LE(waits[i], 1.5 * base) << i;
    }
    const auto ids = CollectedIds(receiver);
    EXPECT_EQ(ids, LoggedIds(dir.Path() / "events.log")) << "each once, in order";
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 7u);
}

TEST_F(AnalyticsTest, RetryAfterIsHonoured) {
    PromoServer receiver;
    if (!receiver.Started()) GTEST_SKIP() << "python3 cannot run the receiver here";
    Analytics& a = Add(receiver.Url("/busy/1"), 2);
    Analytics::ProgressionEvent(ProgressionStatus::Start, "a");
    Analytics::ProgressionEvent(ProgressionStatus::Start, "b");
    Settle(a, testing_support::kFrame);
    EXPECT_NEAR(a.NextAttemptAt() - world.time.UnscaledNow(), 7, 0.1) << "the collector's wait, not the backoff";
    StepSeconds(6.5);
    EXPECT_EQ(http.Running(), 0u) << "nothing goes before it is over";
    StepSeconds(0.6);
    Settle(a, testing_support::kFrame);
    EXPECT_EQ(a.SentCount(), 2u);
}

TEST_F(AnalyticsTest, WhatWaitsPastTheBoundGoesOldestFirstAndIsCounted) {
    AnalyticsSettings s;
    s.collector = "http://127.0.0.1:" + std::to_string(PromoServer::UnusedPort());
    s.batchSize = 100;
    s.maxPending = 3;
    Analytics& a = world.AddSystem<Analytics>(world, s);
    for (const char* name : {"1", "2", "3", "4", "5"}) Analytics::ProgressionEvent(ProgressionStatus::Start, name);
    EXPECT_EQ(a.PendingCount(), 3u);
    EXPECT_EQ(a.DroppedCount(), 2u);
}

// At exit a collector that is down keeps the events on disk; the next launch sends them, same ids.
TEST_F(AnalyticsTest, UnsentEventsAreKeptAtExitAndSentAtTheNextLaunch) {
    PromoServer receiver;
    if (!receiver.Started()) GTEST_SKIP() << "python3 cannot run the receiver here";
    const auto unsent = dir.Path() / "unsent.jsonl";
    std::vector<std::string> made;
    {
        engine::World first;
        first.AddSystem<engine::net::HttpClient>();
        AnalyticsSettings s;
        s.eventLog = dir.Path() / "first.log";
        s.collector = "http://127.0.0.1:" + std::to_string(PromoServer::UnusedPort());
        s.unsentFile = unsent;
        s.exitDeadlineSeconds = 1;
        Analytics& a = first.AddSystem<Analytics>(first, s);
        for (const char* name : {"x", "y", "z"}) Analytics::ProgressionEvent(ProgressionStatus::Complete, name);
        a.FinalSend();
        made = LoggedIds(dir.Path() / "first.log");
    }
    ASSERT_EQ(Lines(unsent).size(), 3u);
    AnalyticsSettings s;
    s.collector = receiver.Url("/");
    s.unsentFile = unsent;
    Analytics& a = world.AddSystem<Analytics>(world, s);
    EXPECT_EQ(a.PendingCount(), 3u);
    a.FinalSend();  // a prompt exit: the last try sends them
    EXPECT_EQ(a.SentCount(), 3u);
    EXPECT_EQ(CollectedIds(receiver), made);
    EXPECT_FALSE(std::filesystem::exists(unsent)) << "nothing left to keep";
}

// The player takes the consent back: nothing waiting is sent, not even what an earlier launch left
// unsent, and nothing raised after it is kept or sent; given again, what comes after is collected.
TEST_F(AnalyticsTest, ConsentTakenBackSendsNothingMoreAndGivenAgainCollectsWhatFollows) {
    using engine::services::Consent;
    PromoServer receiver;
    if (!receiver.Started()) GTEST_SKIP() << "python3 cannot run the receiver here";
    const auto unsent = dir.Path() / "unsent.jsonl";
    std::ofstream(unsent) << R"({"id":"00000000000000aa","status":"start","progression01":"earlier","timeUnixNano":1})"
                          << "\n";
    AnalyticsSettings s;
    s.eventLog = dir.Path() / "events.log";
    s.collector = receiver.Url("/");
    s.unsentFile = unsent;
    s.batchSize = 100;
    Analytics& a = world.AddSystem<Analytics>(world, s);
    for (const char* name : {"x", "y"}) Analytics::ProgressionEvent(ProgressionStatus::Start, name);
    ASSERT_EQ(a.PendingCount(), 3u);

    Analytics::SetConsent(Consent::Declined);
    EXPECT_EQ(a.PendingCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(unsent)) << "nothing left for the next launch";
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "after");
    StepSeconds(10);
    a.FinalSend();
    EXPECT_EQ(a.SentCount(), 0u);
    EXPECT_EQ(receiver.Fetch("/_requests"), "");
    EXPECT_EQ(Lines(dir.Path() / "events.log").size(), 2u) << "the two collected before it, no more";
    EXPECT_FALSE(std::filesystem::exists(unsent));

    Analytics::SetConsent(Consent::Granted);
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "again");
    a.FinalSend();
    EXPECT_EQ(a.SentCount(), 1u);
    const auto lines = Lines(dir.Path() / "events.log");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines.back())["progression01"], "again");
}

TEST_F(AnalyticsTest, DependencyCheckAnswersOnTheNextFrame) {
    Add("");
    bool answered = false;
    // The callback holds a reference to a local variable, so it has to run before the test
    // returns; the frame below sees to that.
    Analytics::CheckAndFixDependencies([&](bool available) { answered = available; });
    EXPECT_FALSE(answered);
    StepFrames(1);
    EXPECT_TRUE(answered);
}

TEST(AnalyticsWithoutSystemTest, EventsOnlyReachTheLog) {
    // A precondition: a system left registered by an earlier test would take the event and make
    // this check meaningless.
    ASSERT_EQ(Analytics::Current(), nullptr);
    testing_support::LogCapture log;
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "ExitAdClicked", "Menu");
    EXPECT_TRUE(log.Contains("progression fail ExitAdClicked Menu"));
}

}  // namespace
