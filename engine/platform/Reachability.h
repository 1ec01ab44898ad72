#pragma once
// Whether the internet can be reached, read afresh at every call. On the desktop: reachable by local
// network when a network interface other than loopback is up with an address. Tests and the
// --offline flag force the answer.
#include <optional>

namespace engine::platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    static NetworkReachability Current();
    // nullopt: read the system again.
    static void Force(std::optional<NetworkReachability> value);
    static std::optional<NetworkReachability> Forced();
};

}  // namespace engine::platform
