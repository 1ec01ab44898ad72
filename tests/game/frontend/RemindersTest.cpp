// Return reminders and the stored date on a set wall clock: Notify and TimeMaster on the start
// scene's surviving objects, the notification stand-in's file in a temporary data directory, the card
// shown on return and the delivery pass.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Settings.h"
#include "engine/services/Notifications.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/Notify.h"
#include "game/frontend/ReminderCard.h"
#include "game/frontend/TimeMaster.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/ReminderObjects.h"
#include "game/state/StoredDate.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace testing_support {
namespace {

using engine::services::Notification;
using engine::services::Notifications;
using engine::services::SmallIcon;
using game::StoredDate;

// Both are in seconds, the unit of the reminders' due times and of the test clock, so kDay is
// 86,400.
constexpr int64_t kHour = 3600, kDay = 24 * kHour;
constexpr int64_t kTen = 1'781'517'600;  // 2026-06-15T10:00:00Z

// Runs the reminder objects in a world whose wall clock is the member `now`: a test moves the time
// by assigning to it, and stepping frames leaves it alone. The world has loaded the start scene
// and run two frames before a test body starts. What a test sees comes from three places: the
// pending list, the card, and the messages collected in `desktop`.
class RemindersTest : public WorldFixture {
protected:
    void SetUp() override {
        // The in-memory store is put in place before any system is added, so whatever the game
        // saves during a test goes there and is dropped in TearDown.
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        engine::platform::Settings::Set({{"app", {{"displayName", "Skyway Stunts"}}}});
        game::GameSystemsOptions options;
        options.audioDevice = false;
        game::AddGameSystems(world, options);
        // The notifications system has to exist before the start scene is loaded, because the
        // reminder objects created there work with it. The pointer is good only as long as the
        // world is.
        notifications = &world.AddSystem<Notifications>(&world, Desc());
        // The start scene's objects, which then live on through every scene.
        world.RegisterScene("Start", 0, [](engine::World& w) { game::AddReminderObjects(w); });
        world.RegisterScene("Menu", 1, [](engine::World& w) { w.CreateObject("Menu Page"); });
        // The two frames matter: a series sent before the first frame carries an empty title, as
        // the test RemindersBeforeTheFirstFrame shows.
        world.LoadSceneNow("Start");
        StepFrames(2);
    }
    // The base class tears down first, while the preference store and the settings are still in
    // place. Both are process-wide, so they are then reset for the next test.
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
        engine::platform::Settings::Set(nlohmann::json::object());
    }
    // Each call names the same file in the temporary directory, so a second Notifications built
    // from it takes up what the first one left behind. The clock reads `now` through `this` on
    // every call, which lets a later assignment reach instances that already exist.
    engine::services::NotificationsDesc Desc() {
        engine::services::NotificationsDesc d;
        d.file = dir.Path() / "reminders.json";
        d.appName = "Skyway Stunts";
        d.clock = [this] { return now; };
        // Collects the message in place of a real desktop notification, so a test can count what
        // was handed over.
        d.show = [this](const Notification& n) {
            desktop.push_back(n.message);
            return true;
        };
        return d;
    }
    // The tests also ask for the card while it is not showing, so the search has to find it in
    // that state too. The result is dereferenced unchecked: a scene without a card would crash
    // here.
    game::ReminderCard& Card() const { return *world.FindObjectOfType<game::ReminderCard>(true); }
    game::Notify& Notifier() const { return *world.FindObjectOfType<game::Notify>(); }
    // Tells the world that the application is paused and runs one frame, so that what the pause
    // sets off is done when the helper returns.
    void Away() {
        world.SetApplicationPaused(true);
        StepFrames(1);
    }
    void Back() {
        world.SetApplicationPaused(false);
        StepFrames(1);
    }

    // The directory belongs to the fixture and not to the world, so the reminders file is still
    // there after a test destroys the world.
    TempDir dir;
    // Wall clock in seconds since 1970, UTC.
    int64_t now = kTen;
    std::vector<std::string> desktop;
    Notifications* notifications = nullptr;
};

// Each due time counts from the moment of leaving: the first is 1,781,517,600 + 10,800 =
// 1,781,528,400, which is 13:00. The comparison goes by index, so it also fixes that the pending
// list comes in order of due time.
TEST_F(RemindersTest, GoingAwayAtTenSendsTheFiveReminders) {
    Away();
    const auto pending = notifications->Pending();
    ASSERT_EQ(pending.size(), 5u);
    struct Expected {
        int64_t due;
        const char* message;
        SmallIcon icon;
    };
    const Expected expected[] = {
        {kTen + 3 * kHour, "Tap to play your favourite game", SmallIcon::heart},  // 13:00
        {kTen + 12 * kHour, "Tap to play", SmallIcon::bell},                      // 22:00
        {kTen + kDay, "Your rewards are waiting for you.", SmallIcon::clock},     // 10:00 a day on
        {kTen + 2 * kDay, "Tap to play your favourite game", SmallIcon::star},
        {kTen + 3 * kDay, "Your rewards are waiting for you.", SmallIcon::clock},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pending[i].dueUtc, expected[i].due) << i;
        EXPECT_EQ(pending[i].message, expected[i].message) << i;
        EXPECT_EQ(pending[i].smallIcon, expected[i].icon) << i;
        EXPECT_EQ(pending[i].title, "Skyway Stunts");
        EXPECT_EQ(pending[i].smallIconColor, engine::Vec4(0, 0.6f, 1, 1));
        EXPECT_EQ(pending[i].largeIcon, "app_icon");
    }
}

TEST_F(RemindersTest, BackAtFourteenShowsTheFirstOnceAndWithdrawsTheRest) {
    Away();
    // Four hours are 14,400 seconds: past the first reminder at 10,800, short of the second at
    // 43,200. Exactly one is therefore due.
    now = kTen + 4 * kHour;  // 14:00
    StepFrames(120);         // in the background the game hands what falls due to the desktop
    // One entry after 120 frames also shows that a reminder already handed over is not handed over
    // again on the next frame.
    EXPECT_EQ(desktop, std::vector<std::string>{"Tap to play your favourite game"});
    Back();
    EXPECT_TRUE(notifications->Pending().empty()) << "the four still to come are withdrawn";
    ASSERT_TRUE(Card().Showing());
    ASSERT_EQ(Card().Shown().size(), 1u);
    EXPECT_EQ(Card().Shown()[0].message, "Tap to play your favourite game");
    EXPECT_EQ(Card().rows[0].title->GetText(), "Skyway Stunts");
    EXPECT_FALSE(Card().rows[1].root->ActiveSelf());
    // The card is closed by hand here, so that the last check would catch a card opened by the
    // second return.
    Card().Close();
    // Away again at 14:00: five from then on; back at once, nothing fell due and no card shows.
    Away();
    const auto again = notifications->Pending();
    ASSERT_EQ(again.size(), 5u);
    // The new series counts from the second departure: 14:00 plus three hours is 17:00, not the
    // 13:00 of the first series.
    EXPECT_EQ(again[0].dueUtc, now + 3 * kHour);
    EXPECT_EQ(again[4].dueUtc, now + 3 * kDay);
    Back();
    EXPECT_FALSE(Card().Showing());
}

TEST_F(RemindersTest, TheCardClosesItselfAfterAWhile) {
    Away();
    // At 23:00 both the 13:00 and the 22:00 reminders are due, and the three later ones are not.
    // No frame runs between the change of time and the return, so the card does not depend on the
    // desktop having been served first.
    now += 13 * kHour;
    Back();
    ASSERT_TRUE(Card().Showing());
    EXPECT_EQ(Card().Shown().size(), 2u);
    EXPECT_EQ(Card().Shown()[0].message, "Tap to play") << "the latest first";
    world.SetTimeScale(0);  // a paused game does not hold it up
    // The extra tenth of a second steps past the limit, so the check does not depend on the frame
    // that lands exactly on it.
    StepSeconds(Card().showSeconds + 0.1);
    EXPECT_FALSE(Card().Showing());
}

TEST_F(RemindersTest, AwayThenQuitAPassDeliversOnceWhenDue) {
    Away();
    // Destroys the world together with its systems and objects. From here on `notifications`,
    // Card() and Notifier() must not be used; the test goes on with the file alone.
    worldOwner.reset();               // the game has quit with its five reminders pending
    now = kTen + 3 * kHour + 5 * 60;  // 13:05
    // A delivery pass has no world, hence the null pointer. It learns of the five reminders from
    // the file that Desc() names.
    Notifications pass(nullptr, Desc());
    ASSERT_EQ(pass.DeliverDue().size(), 1u);
    EXPECT_EQ(desktop, std::vector<std::string>{"Tap to play your favourite game"});
    // A third instance reads the same file and finds nothing to deliver, so the first pass must
    // have recorded its delivery there and not just in memory.
    EXPECT_TRUE(Notifications(nullptr, Desc()).DeliverDue().empty()) << "a second pass delivers none";
    // Delivery does not remove a reminder: the delivered one still counts among the five. It is
    // the player's return that empties the list.
    EXPECT_EQ(pass.Pending().size(), 5u);
}

TEST_F(RemindersTest, LeavingFromAnySceneSchedulesOnce) {
    world.LoadSceneNow("Menu");
    StepFrames(2);
    ASSERT_NE(world.FindObjectOfType<game::Notify>(), nullptr) << "Notify outlives the start scene";
    Away();
    EXPECT_EQ(notifications->Pending().size(), 5u);
    world.SetApplicationPaused(true);  // still away: no second series
    StepFrames(1);
    EXPECT_EQ(notifications->Pending().size(), 5u);
}

TEST_F(RemindersTest, ACustomReminderFiveMinutesAhead) {
    // A fixed seed makes the random part of the custom reminders the same on every run.
    game::Notify::SeedRandom(5);
    std::set<int> ids;
    for (int i = 0; i < 3; ++i) {
        Notifier().ScheduleCustom();
        const auto pending = notifications->Pending();
        ASSERT_FALSE(pending.empty());
        // The clock stands still, so all custom reminders fall due at the same second and the
        // newest is the last in the list. The three different ids collected below bear this out.
        const Notification& c = pending.back();
        EXPECT_EQ(c.dueUtc, kTen + 5 * 60);
        EXPECT_GE(c.id, 0);
        // The bound is one below the largest 32-bit signed integer, 2147483647.
        EXPECT_LE(c.id, 2147483646);
        ids.insert(c.id);
        EXPECT_EQ(c.title, "Skyway Stunts");
        EXPECT_EQ(c.message, "Tap to play your favourite game") << "no content: the pause text";
        EXPECT_EQ(c.smallIcon, SmallIcon::heart);
        EXPECT_EQ(c.smallIconColor, engine::Vec4(0, 0.5f, 0, 1));
        EXPECT_EQ(c.ticker, "Ticker");
        EXPECT_EQ(c.largeIcon, "app_icon");
        EXPECT_TRUE(c.sound && c.vibration && c.light);
    }
    EXPECT_EQ(ids.size(), 3u);
    Notifier().content = {"Come back!", "Your car misses you"};
    for (int i = 0; i < 6; ++i) Notifier().ScheduleCustom();
    // The three reminders of the first loop may still be in the list with the pause text, so the
    // filter passes over that text and looks at those that took theirs from `content`.
    for (const Notification& n : notifications->Pending())
        if (n.ticker == "Ticker" && n.message != "Tap to play your favourite game") {
            EXPECT_TRUE(n.message == "Come back!" || n.message == "Your car misses you") << n.message;
        }
}

// Quit while away, then opened again at 14:00: what fell due shows once, the rest is withdrawn, so
// nothing falls due while the player plays.
TEST(RemindersOnOpening, AReopenedGameShowsWhatFellDueAndWithdrawsTheRest) {
    // The store is set once for both runs, so like the reminders file it carries over from the
    // first game to the second.
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    TempDir dir;
    int64_t now = kTen;
    // Each call is one whole session of the game: a new world, the start scene and one frame, then
    // `body`, then the world is destroyed. Between two calls only the file, the preference store
    // and `now` remain.
    auto run = [&](const std::function<void(engine::World&)>& body) {
        engine::World world;
        game::GameSystemsOptions options;
        options.audioDevice = false;
        game::AddGameSystems(world, options);
        engine::services::NotificationsDesc desc;
        desc.file = dir.Path() / "reminders.json";
        desc.clock = [&] { return now; };
        desc.show = [](const Notification&) { return true; };
        world.AddSystem<Notifications>(&world, desc);
        world.RegisterScene("Start", 0, [](engine::World& w) { game::AddReminderObjects(w); });
        world.LoadSceneNow("Start");
        world.Step(kFrame);
        body(world);
    };
    run([](engine::World& world) {
        world.SetApplicationPaused(true);  // quitting counts as going away
        // The series is pending as soon as the pause is reported, with no frame in between, so a
        // quit right after it loses nothing.
        EXPECT_EQ(world.GetSystem<Notifications>()->Pending().size(), 5u);
    });
    now = kTen + 4 * kHour;
    run([](engine::World& world) {
        auto* card = world.FindObjectOfType<game::ReminderCard>(true);
        // The second session never goes away and comes back: opening the game and running its
        // first frame is enough to show the card.
        ASSERT_TRUE(card->Showing());
        ASSERT_EQ(card->Shown().size(), 1u);
        EXPECT_EQ(card->Shown()[0].smallIcon, SmallIcon::heart);
        EXPECT_TRUE(world.GetSystem<Notifications>()->Pending().empty());
    });
    // An ASSERT that fails inside a body returns from that lambda alone, so this reset still runs.
    engine::store::PreferenceStore::SetCurrent(nullptr);
}

TEST(RemindersBeforeTheFirstFrame, GoAWithoutATitle) {
    engine::World world;
    game::GameSystemsOptions options;
    options.audioDevice = false;
    game::AddGameSystems(world, options);
    engine::services::NotificationsDesc desc;
    desc.clock = [] { return kTen; };
    auto& n = world.AddSystem<Notifications>(&world, desc);
    world.CreateObject("Reminders")->AddComponent<game::Notify>();
    // No frame has run and no app name is given, yet all five reminders must be scheduled; the
    // title is simply empty.
    world.SetApplicationPaused(true);  // before any frame
    ASSERT_EQ(n.Pending().size(), 5u);
    EXPECT_EQ(n.Pending()[0].title, "");
}

// --- the stored date -----------------------------------------------------------------------------

class StoredDateCheckTest : public RemindersTest {
protected:
    game::TimeMaster& Master() const { return *game::TimeMaster::instance.Get(); }
    // A clock of its own, in ticks, starting at the same instant as `now`. Moving one does not
    // move the other.
    int64_t utcTicks = StoredDate::kUnixEpochTicks + kTen * StoredDate::kTicksPerSecond;
    // Replaces the clock and the time zone of the component, so the result does not depend on the
    // machine. The zone is a constant offset, whatever instant it is asked about.
    void SetClock() {
        Master().wallClock = [this] { return utcTicks; };
        Master().zone = [](int64_t) { return 2 * kHour * StoredDate::kTicksPerSecond; };  // UTC+2
    }
};

TEST_F(StoredDateCheckTest, TheKeyIsFixedWhenTheComponentIsCreated) {
    EXPECT_EQ(Master().saveLocation, "LastSavedDate1");
}

TEST_F(StoredDateCheckTest, ElapsedSecondsSinceTheSavedDate) {
    SetClock();
    // From year 1 to June 2026 is about 6.39e10 seconds, so the bound tells the fallback from any
    // ordinary interval.
    EXPECT_GT(Master().CheckDate(), 6e10f) << "nothing saved: since tick 1 of year 1";
    Master().SaveDate();
    const std::string saved = engine::store::Prefs::GetString("LastSavedDate1");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0], '-') << "a local time is stored negative";
    utcTicks += 90 * StoredDate::kTicksPerSecond;
    // The two-hour offset must cancel out. Comparing a local saved time with a UTC present would
    // give 90 - 7200 = -7110.
    EXPECT_NEAR(Master().CheckDate(), 90, 1e-3f);
    // Saved a year ahead of now.
    utcTicks += 365 * kDay * StoredDate::kTicksPerSecond;
    Master().SaveDate();
    utcTicks -= 365 * kDay * StoredDate::kTicksPerSecond;
    // 365 days are 31,536,000 seconds, negative because the saved date lies ahead of the clock.
    // The result is a float, so the tolerance is wide.
    EXPECT_NEAR(Master().CheckDate(), -3.1536e7f, 1e3f);
}

TEST_F(StoredDateCheckTest, TextThatNamesNoDateCountsAsAbsent) {
    SetClock();
    // The text "1" is a valid date, the first tick, and is also what a missing entry falls back
    // to. It yields the value that every unreadable text below must give.
    engine::store::Prefs::SetString("LastSavedDate1", "1");
    const float absent = Master().CheckDate();
    for (const char* text : {"", "abc", "1.5", "9223372036854775807", " 12", "12 ", "0x10"}) {
        engine::store::Prefs::SetString("LastSavedDate1", text);
        // A new capture for each text, so a message logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FLOAT_EQ(Master().CheckDate(), absent) << '"' << text << '"';
        EXPECT_TRUE(log.Contains("no stored date")) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace testing_support
