#pragma once
// The user's region, for units and formats: the country part of the locale the system reports.
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

class Locale {
public:
    // The two-letter country of "en_US.UTF-8", "en-GB" or "my_MM@calendar", upper case; empty when the
    // name carries none ("C", "POSIX", "de").
    static std::string CountryOf(std::string_view localeName);
    // LC_ALL, then LC_MEASUREMENT, then LANG (the variables' usual order), then SDL's preferred locales
    // (the phone's settings on Android); empty when none names a country.
    static std::string Country();
    // The user's languages for texts, most preferred first: LANGUAGE's list, then LC_ALL,
    // LC_MESSAGES and LANG (the desktop's variables, in gettext's order), then SDL's preferred
    // locales (the phone's settings on Android), as "de_AT" or "pt-BR" or "fr".
    static std::vector<std::string> PreferredLanguages();
};

}  // namespace engine::platform
