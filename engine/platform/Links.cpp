#include "engine/platform/Links.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

namespace {
#ifdef __EMSCRIPTEN__
// In a web page: a new tab with no hold on the game's page (its opener cleared, since links come
// from downloaded documents); 0 when the browser refused it, as its popup blocker does outside the
// player's own gesture.
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
    var tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on
#endif

constexpr size_t kKeep = 64;
bool gLaunching = false;
std::vector<std::string>& Recorded() {
    static std::vector<std::string> opened;
    return opened;
}

// The scheme before the first ':', lower-cased; empty when there is none.
std::string SchemeOf(std::string_view url) {
    const size_t colon = url.find(':');
    // A colon at index 0 leaves an empty scheme, which counts as none.
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme(url.substr(0, colon));
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    // Lower-casing lets "HTTPS" match the comparisons in IsAllowed.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}
}  // namespace

bool Links::IsAllowed(std::string_view url) {
    // Control characters and spaces would let a link smuggle a second argument to the opener.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return false;
    const std::string scheme = SchemeOf(url);
    // "market:" is 7 characters long, so the bare scheme is refused.
    if (scheme == "market") return url.size() > 7;
    if (scheme != "http" && scheme != "https") return false;
    // The part after the colon: "//a" passes, a bare "//" does not.
    const std::string_view rest = url.substr(scheme.size() + 1);
    return rest.size() > 2 && rest.substr(0, 2) == "//";
}

bool Links::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        log::Get("Platform").warn("link refused (only http, https and market: links open): '{}'", url);
        return false;
    }
    std::string link(url);
    log::Get("Platform").info("open link {}", link);
    if (gLaunching) Launch(link);
    // Comes last because it moves the string away. A link that SDL failed to open is recorded too.
    Record(std::move(link));
    return true;
}

void Links::Launch(const std::string& url) {
#ifdef __EMSCRIPTEN__
    if (!OpenInNewTab(url.c_str())) log::Get("Platform").warn("the browser refused to open {}", url);
#else
    if (SDL_OpenURL(url.c_str()) != 0) log::Get("Platform").warn("cannot open {}: {}", url, SDL_GetError());
#endif
}

void Links::Record(std::string url) {
    auto& opened = Recorded();
    // Makes room before adding: the 65th link pushes out the first.
    if (opened.size() >= kKeep) opened.erase(opened.begin());
    opened.push_back(std::move(url));
}

void Links::SetLaunching(bool launch) { gLaunching = launch; }
bool Links::Launching() { return gLaunching; }
const std::vector<std::string>& Links::Opened() { return Recorded(); }
void Links::ClearOpened() { Recorded().clear(); }

}  // namespace engine::platform
