#pragma once
// Local notifications, the desktop stand-in for a phone's: notifications are scheduled with a delay,
// kept in a file of their own in the data directory (due times in UTC), and each is delivered once as
// a desktop notification when its time comes: by the game while it runs in the background (the
// world's frame polls), or by a delivery pass while it is closed (`skyway-stunts --deliver-reminders`
// on a user timer). The game and the pass share the file under a lock, so none is delivered twice.
// What fell due while the player was away is kept for the game to show once on return.
//
// A damaged file counts as holding nothing (one log line); the next write replaces it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace engine::services {

// The notification facility's small-icon kinds, by number.
enum class SmallIcon { bell = 0, clock = 1, event = 2, heart = 3, message = 4, star = 5 };
const char* SmallIconName(SmallIcon icon);

struct Notification {
    int id = 0;
    int64_t dueUtc = 0;  // seconds since 1970-01-01T00:00:00Z
    std::string title, message;
    SmallIcon smallIcon = SmallIcon::bell;
    Vec4 smallIconColor{1, 1, 1, 1};
    std::string largeIcon = "app_icon";  // the app's own icon unless a custom one is named
    std::string ticker;
    bool sound = false, vibration = false, light = false;
    bool delivered = false;
};

struct NotificationsDesc {
    std::filesystem::path file;  // e.g. <data dir>/reminders.json; empty keeps everything in memory
    std::string appName;         // how the desktop names the sender
    // The wall clock, UTC seconds since 1970 (tests set it).
    std::function<int64_t()> clock;
    // Shows one notification on the desktop; false when it could not (logged, still counted as delivered).
    std::function<bool(const Notification&)> show;
    double pollSeconds = 1;  // how often the game looks for due notifications while in the background
};

class Notifications : public WorldSystem {
public:
    // `world` may be null (the delivery pass): then nothing polls, DeliverDue() is called directly.
    Notifications(World* world, NotificationsDesc desc);
    ~Notifications() override;
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // Sends with the app's icon as large icon; returns the id given to it.
    int Send(int64_t delaySeconds, const std::string& title, const std::string& message, const Vec4& smallIconColor,
             SmallIcon smallIcon);
    void SendCustom(int id, int64_t delaySeconds, const std::string& title, const std::string& message,
                    const std::string& ticker, bool sound, bool vibration, bool light, SmallIcon smallIcon,
                    const Vec4& smallIconColor, const std::string& largeIcon);
    void Cancel(int id);
    // Every pending notification goes. Those that had fallen due by now are kept for TakeFallenDue.
    void CancelAll();

    // What the file holds now, delivered ones included, by due time.
    std::vector<Notification> Pending() const;
    // Shows every due notification not yet delivered and marks it; returns those shown. At most
    // kMaxShownPerPass are shown at once (the latest due); older due ones are marked and logged, so a
    // list from elsewhere cannot start hundreds of desktop notifications.
    std::vector<Notification> DeliverDue();
    static constexpr size_t kMaxShownPerPass = 5;
    // What fell due before the last CancelAll, each given out once.
    std::vector<Notification> TakeFallenDue();

    int64_t Now() const { return desc_.clock(); }
    const NotificationsDesc& Desc() const { return desc_; }

    // The system clock, and the desktop through notify-send (no shell; the arguments go as they are).
    static int64_t SystemClock();
    static bool ShowOnDesktop(const std::string& appName, const Notification& n);

    // The delivery pass of a closed game (`skyway-stunts --deliver-reminders`, run by a user timer):
    // shows what fell due and was not yet shown, waits a moment for the desktop to take it, and says
    // how many it delivered.
    static size_t DeliveryPass(const std::filesystem::path& file, const std::string& appName);

    void Frame() override;

private:
    std::vector<Notification> Load() const;
    void Save(const std::vector<Notification>& list) const;
    // Runs `change` on the file's list under the file lock and writes the result back when it says
    // it changed something.
    void Update(const std::function<bool(std::vector<Notification>&)>& change);

    World* world_;
    NotificationsDesc desc_;
    std::vector<Notification> memory_;  // the list when there is no file
    std::vector<Notification> fallenDue_;
    double nextPoll_ = 0;
    int nextId_ = 1;
};

}  // namespace engine::services
