#include "engine/platform/Locale.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace engine::platform {

std::string Locale::CountryOf(std::string_view name) {
    // language[_-]COUNTRY[.codeset][@modifier]
    const size_t cut = name.find_first_of(".@");
    if (cut != std::string_view::npos) name = name.substr(0, cut);
    const size_t sep = name.find_first_of("_-");
    if (sep == std::string_view::npos) return {};
    std::string_view country = name.substr(sep + 1);
    // "zh_Hant_TW": the script comes before the country.
    if (const size_t next = country.find_first_of("_-"); next != std::string_view::npos)
        country = country.substr(next + 1);
    if (country.size() != 2) return {};
    std::string out;
    for (const char c : country) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Locale::Country() {
    for (const char* variable : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // A set variable decides, even without a country ("C"), as it does for the C library.
        return CountryOf(value);
    }
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string out;
    for (const SDL_Locale* l = locales; l && l->language; ++l)
        if (l->country && *l->country) {
            out = CountryOf(std::string(l->language) + "_" + l->country);
            if (!out.empty()) break;
        }
    SDL_free(locales);
    return out;
}

std::vector<std::string> Locale::PreferredLanguages() {
    std::vector<std::string> out;
    if (const char* list = std::getenv("LANGUAGE")) {
        const std::string_view all(list);
        size_t start = 0;
        while (start <= all.size()) {
            size_t end = all.find(':', start);
            if (end == std::string_view::npos) end = all.size();
            if (end > start) out.emplace_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            out.emplace_back(value);
            break;  // the first set one is what the C library would use
        }
    }
    SDL_Locale* locales = SDL_GetPreferredLocales();
    for (const SDL_Locale* l = locales; l && l->language; ++l)
        out.push_back(std::string(l->language) + (l->country && *l->country ? "_" + std::string(l->country) : ""));
    SDL_free(locales);
    return out;
}

}  // namespace engine::platform
