/*
 * Answers with the forced value if one is set, else from the system's list of network interfaces.
 * Nothing is sent, so a local link without internet access still counts as reachable.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine::platform {

namespace {
std::optional<NetworkReachability> gForced;
}

NetworkReachability Reachability::Current() {
    if (gForced) return *gForced;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    // Ends at the first match through the condition, not a return, so the list is still freed.
    for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface can come without an address, so this test must precede the read of
        // sa_family.
        if (!i->ifa_addr || (i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const int family = i->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::Force(std::optional<NetworkReachability> value) { gForced = value; }
std::optional<NetworkReachability> Reachability::Forced() { return gForced; }

}  // namespace engine::platform
