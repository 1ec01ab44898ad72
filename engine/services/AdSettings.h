#pragma once
// How the simulated ad networks behave: per network the load latency and the chances of a fill, a load
// failure, a show failure and (for the player who closes adverts by himself: tests, --autopilot) a
// skipped rewarded video; the advert's own timings; the seed that makes a run repeatable.
//
// Read from content/ad-networks.json; a copy in the data directory wins; then the environment
// variable SKYWAY_ADS and the flag --ads override single values, both as
// "admob.fill=0.5,videonet.latency=3,seed=7" ("all.<rate>" sets the three networks at once). The
// invented games the adverts show come from the file alone.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::services {

struct AdNetworkRates {
    double latency = 1.5;     // unscaled seconds from a load request to its answer
    double fill = 1;          // chance that a load which reached the network gets an advert
    double loadFailure = 0;   // chance that a load fails outright (a network error)
    double showFailure = 0;   // chance that a loaded advert fails to show
    double skip = 0;          // chance that the autoplayer skips a rewarded video
    double retrySeconds = 8;  // a unit that refills itself tries again this long after a failed load
};

// An invented game a simulated advert promotes: its name, a line of pitch and its art's colours
// (0xRRGGBB).
struct AdvertArt {
    std::string title, tagline;
    uint32_t skyTop = 0x8090A0, skyBottom = 0xC0C8D0, ground = 0x606870, sun = 0xFFFFFF;
    std::array<uint32_t, 5> gems{0xA0A0A0, 0xB0B0B0, 0xC0C0C0, 0xD0D0D0, 0xE0E0E0};
};

struct AdSettings {
    uint32_t seed = 1;
    AdNetworkRates admob;
    AdNetworkRates videoNet;
    AdNetworkRates ironSource;
    float interstitialSeconds = 5;   // countdown before an interstitial can be closed
    float rewardedSeconds = 15;      // a rewarded video's length
    float skipAfterSeconds = 5;      // a rewarded video can be skipped from then on
    bool autoplayer = false;         // close every advert as a player would, as soon as it lets him
    std::vector<AdvertArt> adverts;  // a show's art seed picks one; none: a plain advert in grey

    // Values of `json` (an object shaped like content/ad-networks.json) over `into`. On a bad value
    // `into` is left unchanged and `error` says why.
    static bool ApplyJson(AdSettings& into, const nlohmann::json& json, std::string& error);
    // "key=value,key=value" over `into`; all or nothing, like ApplyJson.
    static bool ApplyOverrides(AdSettings& into, std::string_view text, std::string& error);

    // The settings of a run: the content file, then the data directory's copy in its place when there
    // is one, then `environment` and `flag` overrides. A file or variable that cannot be used logs
    // one line ("Ads") and is passed over; the flag was checked by the command line.
    static AdSettings Resolve(const std::filesystem::path& contentFile, const std::filesystem::path& dataDirFile,
                              std::string_view environment, std::string_view flag);

    static constexpr const char* kFileName = "ad-networks.json";
    static constexpr const char* kEnvironmentVariable = "SKYWAY_ADS";
};

}  // namespace engine::services
