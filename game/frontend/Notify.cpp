#include "game/frontend/Notify.h"

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Notifications.h"
#include "engine/platform/AppIdentity.h"

namespace game {

using engine::services::Notifications;
using engine::services::SmallIcon;

namespace {

// Delays are given in seconds, so 3 * kHour is 10800.
constexpr int64_t kHour = 3600;
const engine::Vec4 kReminderColor{0, 0.6f, 1, 1};
const engine::Vec4 kCustomColor{0, 0.5f, 0, 1};

// Returns null after logging a warning when the world has no notification system; callers must
// check.
Notifications* Facility(engine::World& world) {
    Notifications* n = world.GetSystem<Notifications>();
    if (!n) engine::log::Get("Notify").warn("no notification facility: reminders are not sent");
    return n;
}

}  // namespace

Notify::Notify() {
    RegisterMethod("ScheduleCustom", [this] { ScheduleCustom(); });
}

void Notify::Start() {
    // Pause reminders use the title as it stands, so any sent before this has run would carry an
    // empty one.
    title = engine::platform::AppIdentity::DisplayName();
    if (title.empty()) engine::log::Get("Notify").warn("the app has no display name: reminders go without a title");
    // Opening the game is coming back too: the reminders sent when it last quit are withdrawn, or
    // they would still fall due while the player plays.
    if (!world().ApplicationPaused())
        if (Notifications* facility = world().GetSystem<Notifications>()) facility->CancelAll();
}

void Notify::OnApplicationPause(bool paused) {
    Notifications* facility = Facility(world());
    if (!facility) return;
    facility->CancelAll();
    if (!paused) return;
    facility->Send(3 * kHour, title, engine::i18n::TrDynamic(pauseNotificationContent).Resolve(), kReminderColor,
                   SmallIcon::heart);
    facility->Send(12 * kHour, title, engine::i18n::Tr("Tap to play").Resolve(), kReminderColor, SmallIcon::bell);
    facility->Send(24 * kHour, title, engine::i18n::Tr("Your rewards are waiting for you.").Resolve(), kReminderColor,
                   SmallIcon::clock);
    facility->Send(48 * kHour, title, engine::i18n::TrDynamic(pauseNotificationContent).Resolve(), kReminderColor,
                   SmallIcon::star);
    facility->Send(72 * kHour, title, engine::i18n::Tr("Your rewards are waiting for you.").Resolve(), kReminderColor,
                   SmallIcon::clock);
}

void Notify::ScheduleCustom() {
    Notifications* facility = Facility(world());
    if (!facility) return;
    const int64_t delay = int64_t{5} * 60;
    const int id = std::uniform_int_distribution<int>(0, 2147483646)(random_);
    // A text of `content` at random; the pause text while nothing fills it.
    std::string message = engine::i18n::TrDynamic(pauseNotificationContent).Resolve();
    if (!content.empty()) message = content[std::uniform_int_distribution<size_t>(0, content.size() - 1)(random_)];
    facility->SendCustom(id, delay, title, message, "Ticker", true, true, true, SmallIcon::heart, kCustomColor,
                         "app_icon");
}

}  // namespace game
