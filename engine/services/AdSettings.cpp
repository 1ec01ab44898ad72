#include "engine/services/AdSettings.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine::services {

namespace {

// Upper limit for a network's latency and retrySeconds; the overlay times have their own limit in
// SetOne.
constexpr double kMaxSeconds = 3600;

struct Entry {
    std::string key;
    // Booleans travel as 1 and 0. A double holds each 32-bit whole number exactly, so a seed
    // passes through unchanged.
    double value;
};

// Points into `s`, so writing through the result changes those settings. Names must match exactly
// in lower case; "all" is not known here, as SetOne handles it before asking.
AdNetworkRates* Network(AdSettings& s, std::string_view name) {
    if (name == "admob") return &s.admob;
    if (name == "videonet") return &s.videoNet;
    if (name == "ironsource") return &s.ironSource;
    return nullptr;
}

// Writes to `r` only after the name and the range have passed, and to `error` only on failure.
bool SetRate(AdNetworkRates& r, std::string_view field, double v, std::string& error) {
    const bool chance = field == "fill" || field == "loadFailure" || field == "showFailure" || field == "skip";
    const bool seconds = field == "latency" || field == "retrySeconds";
    if (!chance && !seconds) {
        error = fmt::format("unknown network setting \"{}\"", field);
        return false;
    }
    // Written as "not inside the range" so that NaN, which ParseNumber can return for "nan", is
    // refused too.
    if (chance && !(v >= 0 && v <= 1)) {
        error = fmt::format("{} must be a chance from 0 to 1, not {}", field, v);
        return false;
    }
    if (seconds && !(v >= 0 && v <= kMaxSeconds)) {
        error = fmt::format("{} must be 0 to {} seconds, not {}", field, kMaxSeconds, v);
        return false;
    }
    // Unknown names have already returned, so the last else can only be retrySeconds. A new field
    // has to be added both to the lists above and to this chain.
    if (field == "fill") r.fill = v;
    else if (field == "loadFailure") r.loadFailure = v;
    else if (field == "showFailure") r.showFailure = v;
    else if (field == "skip") r.skip = v;
    else if (field == "latency") r.latency = v;
    else r.retrySeconds = v;
    return true;
}

bool SetOne(AdSettings& s, std::string_view key, double v, std::string& error) {
    if (key == "seed") {
        // The range comes first because casting a negative or too large double to an integer is
        // undefined. The cast back finds fractions: 7.5 becomes 7 and no longer matches.
        if (!(v >= 0 && v <= 4294967295.0) || v != static_cast<double>(static_cast<uint64_t>(v))) {
            error = fmt::format("seed must be a whole number from 0 to 4294967295, not {}", v);
            return false;
        }
        s.seed = static_cast<uint32_t>(v);
        return true;
    }
    if (key == "autoplayer") {
        if (v != 0 && v != 1) {
            error = "autoplayer must be 0 or 1";
            return false;
        }
        s.autoplayer = v == 1;
        return true;
    }
    // Splits at the first dot, so "admob.a.b" gives the field "a.b", which is then refused as
    // unknown.
    const size_t dot = key.find('.');
    if (dot == std::string_view::npos) {
        error = fmt::format("unknown setting \"{}\"", key);
        return false;
    }
    const std::string_view group = key.substr(0, dot), field = key.substr(dot + 1);
    if (group == "overlay") {
        float* target = field == "interstitialSeconds" ? &s.interstitialSeconds
                        : field == "rewardedSeconds"   ? &s.rewardedSeconds
                        : field == "skipAfterSeconds"  ? &s.skipAfterSeconds
                                                       : nullptr;
        if (!target) {
            error = fmt::format("unknown overlay setting \"{}\"", field);
            return false;
        }
        if (!(v >= 0 && v <= 600)) {
            error = fmt::format("{} must be 0 to 600 seconds, not {}", field, v);
            return false;
        }
        *target = static_cast<float>(v);
        return true;
    }
    // Entries apply in order, so in an override string "all.fill=0,admob.fill=1" leaves admob at 1
    // and the others at 0, while the reverse order sets all three to 0.
    if (group == "all") {
        for (const char* name : {"admob", "videonet", "ironsource"})
            if (!SetRate(*Network(s, name), field, v, error)) return false;
        return true;
    }
    if (AdNetworkRates* r = Network(s, group)) return SetRate(*r, field, v, error);
    error = fmt::format("unknown network \"{}\" (admob, videonet, ironsource, all)", group);
    return false;
}

// Works on a copy, so an error halfway through the list leaves `into` as it was. When a key comes
// twice, the later entry wins.
bool ApplyAll(AdSettings& into, const std::vector<Entry>& entries, std::string& error) {
    AdSettings s = into;
    for (const Entry& e : entries)
        if (!SetOne(s, e.key, e.value, error)) return false;
    // Tested after the whole list, so the two may come in either order. From the defaults,
    // rewardedSeconds=4 alone is refused because the skip time is still 5; together with
    // skipAfterSeconds=3 it passes.
    if (s.skipAfterSeconds > s.rewardedSeconds) {
        error = "overlay.skipAfterSeconds must not exceed overlay.rewardedSeconds";
        return false;
    }
    into = s;
    return true;
}

bool Flatten(const nlohmann::json& j, const std::string& prefix, std::vector<Entry>& out, std::string& error) {
    for (const auto& [key, value] : j.items()) {
        if (prefix.empty() && key == "adverts") continue;  // ReadAdverts
        const std::string name = prefix.empty() ? key : fmt::format("{}.{}", prefix, key);
        if (value.is_object()) {
            if (!prefix.empty()) {
                error = fmt::format("\"{}\" nests too deep", name);
                return false;
            }
            if (!Flatten(value, name, out, error)) return false;
        } else if (value.is_boolean()) {
            out.push_back({name, value.get<bool>() ? 1.0 : 0.0});
        } else if (value.is_number()) {
            out.push_back({name, value.get<double>()});
        } else if (!(!key.empty() && key[0] == '_')) {  // "_comment" keys document the file
            error = fmt::format("\"{}\" is not a number", name);
            return false;
        }
    }
    return true;
}

// "#RRGGBB"
std::optional<uint32_t> ParseColour(const nlohmann::json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string& text = j.get_ref<const std::string&>();
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), v, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The "adverts" list: each entry {"title", "tagline", "sky": [top, bottom], "ground", "sun", "gems": [5]}.
bool ReadAdverts(const nlohmann::json& list, std::vector<AdvertArt>& out, std::string& error) {
    if (!list.is_array()) {
        error = "\"adverts\" is not a list";
        return false;
    }
    std::vector<AdvertArt> adverts;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& a = list[i];
        const auto colour = [&](const nlohmann::json& j, uint32_t& into) {
            const std::optional<uint32_t> c = ParseColour(j);
            if (c) into = *c;
            return c.has_value();
        };
        const auto colours = [&](const char* key, size_t n, uint32_t* into) {
            const auto it = a.find(key);
            if (it == a.end() || !it->is_array() || it->size() != n) return false;
            for (size_t k = 0; k < n; ++k)
                if (!colour((*it)[k], into[k])) return false;
            return true;
        };
        AdvertArt art;
        uint32_t sky[2] = {};
        const bool ok = a.is_object() && a.contains("title") && a["title"].is_string() && a.contains("tagline") &&
                        a["tagline"].is_string() && colours("sky", 2, sky) && a.contains("ground") &&
                        colour(a["ground"], art.ground) && a.contains("sun") && colour(a["sun"], art.sun) &&
                        colours("gems", art.gems.size(), art.gems.data());
        if (!ok) {
            error = fmt::format(
                "adverts[{}] needs a title, a tagline, sky (2 colours), ground, sun and gems (5 colours), "
                "colours as \"#RRGGBB\"",
                i);
            return false;
        }
        art.title = a["title"].get<std::string>();
        art.tagline = a["tagline"].get<std::string>();
        art.skyTop = sky[0];
        art.skyBottom = sky[1];
        adverts.push_back(std::move(art));
    }
    out = std::move(adverts);
    return true;
}

std::optional<double> ParseNumber(std::string_view text) {
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "3s" is refused and not read as 3.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A few hundred bytes in practice.
constexpr size_t kMaxFileBytes = size_t(1) << 20;

// Reads `file` over `into`; false (with a log line) when it exists but cannot be used.
bool ApplyFile(AdSettings& into, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::string text, error;
    if (!ReadRegularFile(file, text, &error, kMaxFileBytes)) {
        log::Get("Ads").warn("ad network settings {} ignored: {}", file.string(), error);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) error = "not valid JSON";
    else if (AdSettings::ApplyJson(into, j, error)) return true;
    log::Get("Ads").warn("ad network settings {} ignored: {}", file.string(), error);
    return false;
}

}  // namespace

bool AdSettings::ApplyJson(AdSettings& into, const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "not a JSON object";
        return false;
    }
    std::vector<Entry> entries;
    std::vector<AdvertArt> adverts = into.adverts;
    if (json.contains("adverts") && !ReadAdverts(json["adverts"], adverts, error)) return false;
    if (!Flatten(json, "", entries, error) || !ApplyAll(into, entries, error)) return false;
    into.adverts = std::move(adverts);
    return true;
}

// Collects the whole string first and applies it at the end, so a malformed item late in the text
// stops the earlier ones as well.
bool AdSettings::ApplyOverrides(AdSettings& into, std::string_view text, std::string& error) {
    std::vector<Entry> entries;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        // Moves past the item before any `continue`, so the loop always gets on; without a further
        // comma the text becomes empty and the loop ends.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Lets a trailing or doubled comma pass.
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            error = fmt::format("\"{}\" is not key=value", item);
            return false;
        }
        const std::string_view key = Trim(item.substr(0, eq));
        const std::optional<double> value = ParseNumber(Trim(item.substr(eq + 1)));
        if (!value) {
            error = fmt::format("\"{}\" needs a number", key);
            return false;
        }
        entries.push_back({std::string(key), *value});
    }
    return ApplyAll(into, entries, error);
}

AdSettings AdSettings::Resolve(const std::filesystem::path& contentFile, const std::filesystem::path& dataDirFile,
                               std::string_view environment, std::string_view flag) {
    AdSettings s;
    std::error_code ec;
    // The data directory's copy replaces the content file and is not merged with it. If that copy
    // turns out unusable, the defaults stay and the content file is not tried.
    const bool ownCopy = !dataDirFile.empty() && std::filesystem::exists(dataDirFile, ec);
    const std::filesystem::path& file = ownCopy ? dataDirFile : contentFile;
    // The overload with an error code reports a failed lookup as false and does not throw.
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        if (ApplyFile(s, file)) log::Get("Ads").info("ad network settings from {}", file.string());
    } else {
        log::Get("Ads").info("no ad network settings file; the networks fill every request");
    }
    std::string error;
    // Applied before the flag, so the flag wins where both name a key. Each is accepted or refused
    // on its own: a bad variable does not stop the flag.
    if (!environment.empty() && !ApplyOverrides(s, environment, error))
        log::Get("Ads").warn("{} ignored: {}", kEnvironmentVariable, error);
    if (!flag.empty() && !ApplyOverrides(s, flag, error)) log::Get("Ads").warn("--ads ignored: {}", error);
    return s;
}

}  // namespace engine::services
