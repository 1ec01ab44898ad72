// The reminders list (reminders.json in the data directory) as the game and the delivery pass read
// it: the due ones are delivered (to a stand-in for the desktop) and the list written back.
#include "engine/services/Notifications.h"
#include "tests/fuzz/FuzzLog.h"
#include "tests/fuzz/FuzzScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::services;
    fuzz::QuietLog();
    NotificationsDesc desc;
    desc.file = fuzz::WriteScratch("reminders.json", data, size);
    desc.appName = "Skyway Stunts";
    desc.clock = [] { return int64_t(1798000000); };
    desc.show = [](const Notification&) { return true; };
    Notifications notifications(nullptr, std::move(desc));
    notifications.DeliverDue();
    notifications.Pending();
    notifications.TakeFallenDue();
    return 0;
}
