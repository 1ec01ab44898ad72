#include "engine/services/Notifications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/WriteFailures.h"
#include "engine/core/World.h"
#include "engine/net/WholeFile.h"
#include "engine/platform/Settings.h"

extern char** environ;

namespace engine::services {

namespace {

spdlog::logger& Log() { return log::Get("Notify"); }

constexpr const char* kIconNames[] = {"bell", "clock", "event", "heart", "message", "star"};
// The game keeps five reminders at most; a list far beyond that came from elsewhere.
constexpr size_t kMaxListBytes = size_t(1) << 20;

// Children started for the desktop, reaped once they end so none lingers as a zombie.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapChildren() {
    std::erase_if(Children(), [](pid_t pid) {
        int status = 0;
        // With WNOHANG the call returns 0 at once while the child still runs, and that entry
        // stays. Its pid (ended) or -1 (no such child) removes it.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// Holds an advisory lock on a file beside the list while it lives (the game and the delivery pass).
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& list) {
        if (list.empty()) return;
        const std::string path = list.string() + ".lock";
        std::string why;
        fd_ = OpenRegularFile(path, O_RDWR | O_CREAT, &why);
        if (fd_ < 0) {
            Log().warn("cannot open the lock {}: {}", path, why);
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

nlohmann::json ToJson(const Notification& n) {
    return {{"id", n.id},
            {"dueUtc", n.dueUtc},
            {"title", n.title},
            {"message", n.message},
            {"smallIcon", SmallIconName(n.smallIcon)},
            {"smallIconColor", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
            {"largeIcon", n.largeIcon},
            {"ticker", n.ticker},
            {"sound", n.sound},
            {"vibration", n.vibration},
            {"light", n.light},
            {"delivered", n.delivered}};
}

// The latest due time taken: the end of the year 9999 in UTC, far past any reminder and far inside
// 64 bits, so sums and differences with the clock cannot overflow.
constexpr int64_t kLatestDueUtc = 253402300799;
// A longer delay is taken as this (over a hundred years), so the due time stays in range.
constexpr int64_t kLongestDelay = int64_t(1) << 32;

// A whole number within [lo, hi] (hi >= 0); a fraction, a float beyond the range or another type
// throws (a float cast to an integer out of its range is undefined).
int64_t WholeNumber(const nlohmann::json& j, const char* key, int64_t lo, int64_t hi) {
    const nlohmann::json& v = j.at(key);
    const bool inRange = v.is_number_unsigned()  ? v.get<uint64_t>() <= uint64_t(hi)
                         : v.is_number_integer() ? v.get<int64_t>() >= lo && v.get<int64_t>() <= hi
                                                 : false;
    if (!v.is_number_integer()) throw std::runtime_error(std::string(key) + " is not a whole number: " + v.dump());
    if (!inRange) throw std::runtime_error(std::string(key) + " out of range: " + v.dump());
    return v.is_number_unsigned() ? int64_t(v.get<uint64_t>()) : v.get<int64_t>();
}

// Strict: a field of the wrong type or out of range makes the whole file count as damaged.
Notification FromJson(const nlohmann::json& j) {
    Notification n;
    n.id = static_cast<int>(WholeNumber(j, "id", INT_MIN, INT_MAX));
    n.dueUtc = WholeNumber(j, "dueUtc", 0, kLatestDueUtc);
    n.title = j.at("title").get<std::string>();
    n.message = j.at("message").get<std::string>();
    const std::string icon = j.at("smallIcon").get<std::string>();
    const auto* found = std::find(std::begin(kIconNames), std::end(kIconNames), icon);
    if (found == std::end(kIconNames)) throw std::runtime_error("unknown small icon \"" + icon + "\"");
    n.smallIcon = static_cast<SmallIcon>(found - std::begin(kIconNames));
    const auto& c = j.at("smallIconColor");
    if (!c.is_array() || c.size() != 4) throw std::runtime_error("smallIconColor is not 4 numbers");
    n.smallIconColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    n.largeIcon = j.at("largeIcon").get<std::string>();
    n.ticker = j.at("ticker").get<std::string>();
    n.sound = j.at("sound").get<bool>();
    n.vibration = j.at("vibration").get<bool>();
    n.light = j.at("light").get<bool>();
    n.delivered = j.at("delivered").get<bool>();
    return n;
}

}  // namespace

const char* SmallIconName(SmallIcon icon) {
    const int i = static_cast<int>(icon);
    // The 6 has to match the length of kIconNames. A value out of range becomes "bell", so ToJson
    // never writes a name that FromJson would reject.
    return i >= 0 && i < 6 ? kIconNames[i] : "bell";
}

Notifications::Notifications(World* world, NotificationsDesc desc) : world_(world), desc_(std::move(desc)) {
    // Calling an empty std::function throws, so both hooks get a default here and the rest of the
    // class calls them unchecked.
    if (!desc_.clock) desc_.clock = SystemClock;
    if (!desc_.show) desc_.show = [name = desc_.appName](const Notification& n) { return ShowOnDesktop(name, n); };
}

Notifications::~Notifications() { ReapChildren(); }

int64_t Notifications::SystemClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

#ifdef __EMSCRIPTEN__
// In a web page: the browser's notification, where the player allowed them (the page's skywayNotify).
// clang-format off
EM_JS(int, ShowInPage, (const char* title, const char* message), {
    return Module.skywayNotify && Module.skywayNotify(UTF8ToString(title), UTF8ToString(message)) ? 1 : 0;
});
// clang-format on

bool Notifications::ShowOnDesktop(const std::string&, const Notification& n) {
    if (ShowInPage(n.title.c_str(), n.message.c_str())) return true;
    Log().info("\"{}\" not shown: the page may not show notifications", n.title);
    return false;
}
#else
namespace {
// Freedesktop icon names that stand for the small-icon kinds on a desktop.
const char* DesktopIcon(SmallIcon icon) {
    switch (icon) {
        case SmallIcon::bell: return "preferences-system-notifications";
        case SmallIcon::clock: return "appointment-soon";
        case SmallIcon::event: return "x-office-calendar";
        case SmallIcon::heart: return "emblem-favorite";
        case SmallIcon::message: return "mail-unread";
        case SmallIcon::star: return "starred";
    }
    return "dialog-information";
}
}  // namespace

bool Notifications::ShowOnDesktop(const std::string& appName, const Notification& n) {
    ReapChildren();
    // The texts go to notify-send as separate arguments, never through a shell.
    std::vector<std::string> args{"notify-send", "--app-name=" + appName,
                                  std::string("--icon=") + DesktopIcon(n.smallIcon)};
    // The hint that groups the game's reminders on the desktop, from the settings.
    const std::string category = platform::Settings::String("app", "notificationCategory");
    if (!category.empty()) args.push_back("--category=" + category);
    args.insert(args.end(), {"--", n.title, n.message});
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "notify-send", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log().warn("cannot show \"{}\" on the desktop: notify-send: {}", n.title, std::strerror(error));
        return false;
    }
    Children().push_back(pid);
    return true;
}
#endif

std::vector<Notification> Notifications::Load() const {
    if (desc_.file.empty()) return memory_;
    std::error_code ec;
    if (!std::filesystem::exists(desc_.file, ec)) return {};
    std::string text, why;
    if (!ReadRegularFile(desc_.file, text, &why, kMaxListBytes)) {
        Log().warn("cannot read {} ({}); no notification is pending", desc_.file.string(), why);
        return {};
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        std::vector<Notification> list;
        for (const auto& j : doc.at("notifications")) list.push_back(FromJson(j));
        return list;
    } catch (const std::exception& e) {
        Log().warn("{} is damaged ({}); no notification is pending", desc_.file.string(), e.what());
        return {};
    }
}

void Notifications::Save(const std::vector<Notification>& list) const {
    nlohmann::json doc = {{"notifications", nlohmann::json::array()}};
    for (const Notification& n : list) doc["notifications"].push_back(ToJson(n));
    // A crash while writing leaves the old list, never half of one.
    std::string error;
    if (!net::WriteWholeFile(desc_.file, doc.dump(2) + "\n", &error)) {
        Log().warn("{}", error);
        ReportWriteFailure(error);
    }
}

// The callback must not call Pending or another Update on the same file: flock treats each open as
// a separate holder, even within one process, so the nested call would wait forever. In memory the
// list is changed in place, so the callback's result does not matter.
void Notifications::Update(const std::function<bool(std::vector<Notification>&)>& change) {
    if (desc_.file.empty()) {
        change(memory_);
        return;
    }
    FileLock lock(desc_.file);
    std::vector<Notification> list = Load();
    if (change(list)) Save(list);
}

int Notifications::Send(int64_t delaySeconds, const std::string& title, const std::string& message,
                        const Vec4& smallIconColor, SmallIcon smallIcon) {
    int id = 0;
    Update([&](std::vector<Notification>& list) {
        for (const Notification& n : list) nextId_ = std::max(nextId_, n.id + 1);
        Notification n;
        n.id = id = nextId_++;
        n.dueUtc = Now() + std::clamp<int64_t>(delaySeconds, 0, kLongestDelay);
        n.title = title;
        n.message = message;
        n.smallIcon = smallIcon;
        n.smallIconColor = smallIconColor;
        list.push_back(std::move(n));
        return true;
    });
    Log().info("notification {} \"{}\" due in {} s", id, message, delaySeconds);
    return id;
}

void Notifications::SendCustom(int id, int64_t delaySeconds, const std::string& title, const std::string& message,
                               const std::string& ticker, bool sound, bool vibration, bool light, SmallIcon smallIcon,
                               const Vec4& smallIconColor, const std::string& largeIcon) {
    Update([&](std::vector<Notification>& list) {
        // A new notification of an id already pending replaces it, as on a phone.
        std::erase_if(list, [id](const Notification& n) { return n.id == id; });
        Notification n;
        n.id = id;
        n.dueUtc = Now() + std::clamp<int64_t>(delaySeconds, 0, kLongestDelay);
        n.title = title;
        n.message = message;
        n.ticker = ticker;
        n.sound = sound;
        n.vibration = vibration;
        n.light = light;
        n.smallIcon = smallIcon;
        n.smallIconColor = smallIconColor;
        n.largeIcon = largeIcon;
        list.push_back(std::move(n));
        return true;
    });
    Log().info("custom notification {} \"{}\" due in {} s", id, message, delaySeconds);
}

void Notifications::Cancel(int id) {
    Update([id](std::vector<Notification>& list) {
        // An id that is not found returns false, so the file is not rewritten.
        return std::erase_if(list, [id](const Notification& n) { return n.id == id; }) > 0;
    });
}

void Notifications::CancelAll() {
    const int64_t now = Now();
    Update([&](std::vector<Notification>& list) {
        // Entries are kept whether or not they were delivered, and repeated calls add up until
        // TakeFallenDue. At time 1000, those due at 900 and 1000 are kept, and one due at 1100 is
        // simply dropped.
        for (const Notification& n : list)
            if (n.dueUtc <= now) fallenDue_.push_back(n);
        // Read before the clear, which would otherwise make it false and leave the old file in
        // place.
        const bool any = !list.empty();
        list.clear();
        return any;
    });
}

std::vector<Notification> Notifications::Pending() const {
    std::vector<Notification> list;
    if (desc_.file.empty()) {
        list = memory_;
    } else {
        FileLock lock(desc_.file);
        list = Load();
    }
    // Stable, so notifications due in the same second keep their order in the list.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.dueUtc < b.dueUtc; });
    return list;
}

std::vector<Notification> Notifications::DeliverDue() {
    std::vector<Notification> shown;
    const int64_t now = Now();
    Update([&](std::vector<Notification>& list) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.dueUtc < b.dueUtc; });
        size_t skipped = 0;
        // The latest first: past the cap, the older ones go unshown.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            Notification& n = *it;
            if (n.delivered || n.dueUtc > now) continue;
            n.delivered = true;
            if (shown.size() >= kMaxShownPerPass) {
                ++skipped;
                continue;
            }
            if (!desc_.show(n))
                Log().warn("notification {} \"{}\" fell due but the desktop did not show it", n.id, n.title);
            shown.push_back(n);
        }
        if (skipped)
            Log().warn("{} more reminders fell due; not shown, as at most {} are shown at once", skipped,
                       kMaxShownPerPass);
        std::reverse(shown.begin(), shown.end());
        return !shown.empty();
    });
    return shown;
}

std::vector<Notification> Notifications::TakeFallenDue() {
    std::vector<Notification> out;
    out.swap(fallenDue_);
    return out;
}

size_t Notifications::DeliveryPass(const std::filesystem::path& file, const std::string& appName) {
    NotificationsDesc desc;
    desc.file = file;
    desc.appName = appName;
    // Without a world Frame does nothing; the pass relies on the direct call to DeliverDue.
    Notifications pass(nullptr, desc);
    const size_t shown = pass.DeliverDue().size();
    Log().info("delivery pass: {} notification(s) due", shown);
    // notify-send hands its message to the desktop within moments; a stuck one is left behind.
    for (int i = 0; i < 40 && !Children().empty(); ++i) {
        // At most 40 rounds with a 50 ms pause each, so the pass waits about 2 s for its children
        // and ends sooner once all are reaped.
        ReapChildren();
        if (!Children().empty()) ::usleep(50'000);
    }
    return shown;
}

void Notifications::Frame() {
    if (!world_) return;
    // Unscaled time, so slowing or stopping the game's clock does not hold up the polls.
    const double now = world_->time.UnscaledNow();
    if (now < nextPoll_) return;
    nextPoll_ = now + desc_.pollSeconds;
    // Runs in the foreground too, so children started in the background are collected after the
    // player returns.
    ReapChildren();
    // While the game is in the foreground, due notifications are not shown but stay in the list,
    // where CancelAll can pick them up.
    if (world_->ApplicationPaused()) DeliverDue();
}

}  // namespace engine::services
