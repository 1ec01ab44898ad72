#pragma once
// Opens links in the system's browser or store. Only http, https and the store's market: scheme are
// handed on; anything else (file:, javascript:, intent:, a bare path) is refused with a log line, since
// links arrive from downloaded documents. Every accepted link is recorded; when launching is off
// (headless runs, tests) it is only recorded.
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

class Links {
public:
    // True when the link was accepted (launched or recorded). Never reports to the player.
    static bool Open(std::string_view url);
    static bool IsAllowed(std::string_view url);

    // Off by default; the program turns it on when it has a window.
    static void SetLaunching(bool launch);
    static bool Launching();

    // The links accepted so far, oldest first (the last 64), and the shares sent (as their links).
    static const std::vector<std::string>& Opened();
    static void ClearOpened();

private:
    friend class Share;
    // Hands a link of a scheme the app itself made (mailto: for a share) to the system.
    static void Launch(const std::string& url);
    static void Record(std::string url);
};

}  // namespace engine::platform
