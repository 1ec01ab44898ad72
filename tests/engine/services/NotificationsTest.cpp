// The local-notification stand-in on a set wall clock: one file in the data directory shared by the
// game and the delivery pass, each notification delivered once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/Notifications.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace engine::services {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

constexpr int64_t kTen = 1'766'484'000;  // 2025-12-23T10:00:00Z
constexpr int64_t kHour = 3600;

// One of these stands for one process's screen, so a test with two instances on the same file can
// tell which of them showed a message.
struct Desktop {
    std::vector<std::string> shown;
};

class NotificationsTest : public ::testing::Test {
protected:
    // Instances made from this share two things: the file in `dir` and the fixture's `now`.
    // Building a second one therefore acts like another process that looks at the same data at the
    // same moment. The desktop is captured by reference, so it has to be declared before the
    // Notifications that uses it.
    NotificationsDesc Desc(Desktop& desktop) {
        NotificationsDesc d;
        d.file = dir.Path() / "reminders.json";
        d.appName = "Test";
        // The lambda reads `now` at each call, so assigning to it moves time for instances that
        // already exist.
        d.clock = [this] { return now; };
        d.show = [&desktop](const Notification& n) {
            desktop.shown.push_back(n.message);
            return true;
        };
        return d;
    }

    TempDir dir;
    int64_t now = kTen;
};

TEST_F(NotificationsTest, SendKeepsTheDueTimeInUtcAndCancelsByIdOrAll) {
    Desktop desktop;
    Notifications n(nullptr, Desc(desktop));
    // The first argument is a delay in seconds, not a moment: 3 * 3600 = 10800, which is added to
    // the clock's time to give the due time checked below.
    const int a = n.Send(3 * kHour, "Title", "three hours", {0, 0.6f, 1, 1}, SmallIcon::heart);
    const int b = n.Send(12 * kHour, "Title", "twelve hours", {0, 0.6f, 1, 1}, SmallIcon::bell);
    EXPECT_NE(a, b);
    auto pending = n.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].dueUtc, kTen + 3 * kHour);
    EXPECT_EQ(pending[0].smallIcon, SmallIcon::heart);
    // Send was given no large icon, so this value is the one it fills in by itself.
    EXPECT_EQ(pending[0].largeIcon, "app_icon");
    n.Cancel(a);
    ASSERT_EQ(n.Pending().size(), 1u);
    EXPECT_EQ(n.Pending()[0].id, b);
    n.CancelAll();
    EXPECT_TRUE(n.Pending().empty());
    // The clock still stands at kTen, so both were cancelled ahead of their time and there is
    // nothing to hand over.
    EXPECT_TRUE(n.TakeFallenDue().empty()) << "nothing had fallen due";
}

TEST_F(NotificationsTest, EachIsDeliveredOnceWhenDueByWhicheverProcessLooksFirst) {
    Desktop game, pass;
    Notifications inGame(nullptr, Desc(game));
    inGame.Send(3 * kHour, "T", "first", Vec4(1), SmallIcon::heart);
    inGame.Send(12 * kHour, "T", "second", Vec4(1), SmallIcon::bell);
    // 10799 seconds after sending, one short of the first due time, so this pins the boundary from
    // below.
    now = kTen + 3 * kHour - 1;
    EXPECT_TRUE(inGame.DeliverDue().empty());
    now = kTen + 3 * kHour + 5 * 60;
    // The game has quit; a pass reads the same file.
    Notifications deliveryPass(nullptr, Desc(pass));
    EXPECT_EQ(deliveryPass.DeliverDue().size(), 1u);
    // A new instance has no memory of the earlier pass, so it can only know of the delivery
    // through the file.
    EXPECT_TRUE(Notifications(nullptr, Desc(pass)).DeliverDue().empty()) << "a second pass delivers none";
    // This instance was created before the pass ran, so it must not rely on what it knew when it
    // sent the notification.
    EXPECT_TRUE(inGame.DeliverDue().empty()) << "nor does the game";
    EXPECT_EQ(pass.shown, std::vector<std::string>{"first"});
    EXPECT_TRUE(game.shown.empty());
    // The second fell due at twelve hours. The first is overdue as well but already delivered, so
    // a single one comes back.
    now = kTen + 13 * kHour;
    EXPECT_EQ(inGame.DeliverDue().size(), 1u);
    EXPECT_EQ(game.shown, std::vector<std::string>{"second"});
}

TEST_F(NotificationsTest, WhatFellDueIsHandedOverOnceWhenAllAreCancelled) {
    Desktop desktop;
    Notifications n(nullptr, Desc(desktop));
    n.Send(3 * kHour, "T", "first", Vec4(1), SmallIcon::heart);
    n.Send(12 * kHour, "T", "second", Vec4(1), SmallIcon::bell);
    // Four hours lies between the two due times, and no delivery has run: "first" is due but not
    // shown, "second" is still ahead.
    now = kTen + 4 * kHour;
    // Cancelling drops both, yet what had already fallen due is held back for TakeFallenDue, which
    // empties that list as it returns it.
    n.CancelAll();
    const auto fell = n.TakeFallenDue();
    ASSERT_EQ(fell.size(), 1u);
    EXPECT_EQ(fell[0].message, "first");
    EXPECT_TRUE(n.TakeFallenDue().empty());
}

TEST_F(NotificationsTest, ACustomNotificationKeepsEverythingItWasGiven) {
    Desktop desktop;
    Notifications n(nullptr, Desc(desktop));
    n.SendCustom(77, 300, "Title", "custom", "Ticker", true, true, false, SmallIcon::star, {0, 0.5f, 0, 1}, "app_icon");
    // The second call differs in delay, message, light and icon, so the checks below can tell a
    // full replacement from a merge with the first.
    n.SendCustom(77, 600, "Title", "again", "Ticker", true, true, true, SmallIcon::heart, {0, 0.5f, 0, 1}, "app_icon");
    // Read back from the file by another instance.
    const auto pending = Notifications(nullptr, Desc(desktop)).Pending();
    ASSERT_EQ(pending.size(), 1u) << "the same id replaces the earlier one";
    const Notification& c = pending[0];
    EXPECT_EQ(c.id, 77);
    EXPECT_EQ(c.dueUtc, kTen + 600);
    EXPECT_EQ(c.message, "again");
    EXPECT_EQ(c.ticker, "Ticker");
    EXPECT_TRUE(c.sound && c.vibration && c.light);
    EXPECT_EQ(c.smallIcon, SmallIcon::heart);
    EXPECT_EQ(c.smallIconColor, Vec4(0, 0.5f, 0, 1));
}

TEST_F(NotificationsTest, ADamagedFileHoldsNothingAndSaysSo) {
    // From coarse to fine: no JSON at all, JSON cut short, a root that is not an object, an entry
    // with a wrongly typed id and missing fields, and an entry complete but for an icon name that
    // does not exist.
    const char* damaged[] = {"", "{", "[]", R"({"notifications": [{"id": "x"}]})",
                             R"({"notifications": [{"id": 1, "dueUtc": 5, "title": "t", "message": "m",
                                "smallIcon": "rocket", "smallIconColor": [0,0,0,1], "largeIcon": "",
                                "ticker": "", "sound": false, "vibration": false, "light": false,
                                "delivered": false}]})"};
    for (const char* text : damaged) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before anything reads it. Opening it also wipes what the previous round wrote.
        std::ofstream(dir.Path() / "reminders.json") << text;
        Desktop desktop;
        Notifications n(nullptr, Desc(desktop));
        // Capturing starts after construction, so the line about the damage has to come from
        // reading the file in Pending.
        LogCapture log;
        EXPECT_TRUE(n.Pending().empty()) << text;
        EXPECT_TRUE(log.Contains("damaged")) << text;
        EXPECT_TRUE(n.DeliverDue().empty());
        n.Send(1, "T", "fresh", Vec4(1), SmallIcon::clock);
        EXPECT_EQ(n.Pending().size(), 1u) << "the next write replaces the damaged file";
    }
}

// Numbers that cannot be a reminder's (a float cast to an integer beyond its range is undefined):
// the list counts as damaged, so nothing of it falls due at once.
TEST_F(NotificationsTest, ADueTimeOrIdOutOfRangeIsRefused) {
    const char* fields[] = {R"("id": 1, "dueUtc": 9.9e18)",
                            R"("id": 1, "dueUtc": 1.5e30)",
                            R"("id": 1, "dueUtc": 9223372036854775807)",
                            R"("id": 1, "dueUtc": 18446744073709551615)",
                            R"("id": 1, "dueUtc": -1)",
                            R"("id": 1, "dueUtc": 5.5)",
                            R"("id": 1e20, "dueUtc": 5)",
                            R"("id": 2147483648, "dueUtc": 5)",
                            R"("id": -2147483649, "dueUtc": 5)"};
    for (const char* field : fields) {
        std::ofstream(dir.Path() / "reminders.json") << R"({"notifications": [{)" << field << R"(,
            "title": "t", "message": "m", "smallIcon": "bell", "smallIconColor": [0,0,0,1], "largeIcon": "",
            "ticker": "", "sound": false, "vibration": false, "light": false, "delivered": false}]})";
        Desktop desktop;
        Notifications n(nullptr, Desc(desktop));
        LogCapture log;
        EXPECT_TRUE(n.DeliverDue().empty()) << field;
        EXPECT_TRUE(desktop.shown.empty()) << field;
        EXPECT_TRUE(log.Contains("damaged")) << field;
    }
}

TEST_F(NotificationsTest, APassShowsAFewOfManyDueAndMarksTheRest) {
    // 500 reminders due, as a list from elsewhere could hold.
    std::string list = R"({"notifications": [)";
    for (int i = 0; i < 500; ++i) {
        list += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(i) + R"(, "dueUtc": )" +
                std::to_string(kTen + i) + R"(, "title": "T", "message": "due )" + std::to_string(i) +
                R"(", "smallIcon": "bell", "smallIconColor": [0,0,0,1], "largeIcon": "",
                "ticker": "", "sound": false, "vibration": false, "light": false, "delivered": false})";
    }
    std::ofstream(dir.Path() / "reminders.json") << list << "]}";
    now += 1000;
    Desktop desktop;
    Notifications n(nullptr, Desc(desktop));
    LogCapture log;
    EXPECT_EQ(n.DeliverDue().size(), Notifications::kMaxShownPerPass);
    ASSERT_EQ(desktop.shown.size(), Notifications::kMaxShownPerPass);
    EXPECT_EQ(desktop.shown.front(), "due 499") << "the latest are the ones shown";
    EXPECT_EQ(desktop.shown.back(), "due 495");
    EXPECT_TRUE(log.Contains("495 more reminders fell due"));
    EXPECT_TRUE(n.DeliverDue().empty()) << "the rest are not shown on the next pass either";
}

// A FIFO in the list's place would block the open for ever, in the game and the delivery pass.
TEST_F(NotificationsTest, AListThatIsNotARegularFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo((dir.Path() / "reminders.json").c_str(), 0644), 0);
    Desktop desktop;
    Notifications n(nullptr, Desc(desktop));
    LogCapture log;
    EXPECT_TRUE(n.Pending().empty());
    EXPECT_TRUE(log.Contains("not a regular file"));
    EXPECT_EQ(Notifications::DeliveryPass(dir.Path() / "reminders.json", "Test"), 0u);
}

TEST_F(NotificationsTest, TheWorldDeliversOnlyWhileTheAppIsInTheBackground) {
    Desktop desktop;
    World world;
    auto& n = world.AddSystem<Notifications>(&world, Desc(desktop));
    n.Send(60, "T", "soon", Vec4(1), SmallIcon::bell);
    // The notification is a minute overdue before the world takes a step. Wall time and stepped
    // time are separate here, so only the pause can make the difference between the two loops.
    now += 120;
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60);
    EXPECT_TRUE(desktop.shown.empty()) << "in the foreground the game itself is on screen";
    world.SetApplicationPaused(true);
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(desktop.shown, std::vector<std::string>{"soon"});
}

TEST(DesktopNotifications, AMissingNotifierIsLoggedNotFatal) {
    // With no notify-send on the path the desktop cannot show it; the game goes on.
    const char* path = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    LogCapture log;
    Notification n;
    n.title = "T";
    n.message = "M";
    EXPECT_FALSE(Notifications::ShowOnDesktop("Test", n));
    // Put back before the last check, since the environment belongs to the whole test process and
    // later tests would inherit the empty path.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(log.Contains("notify-send"));
}

}  // namespace
}  // namespace engine::services
