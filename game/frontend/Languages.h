#pragma once
// Which language the game speaks: the one stored under "optLanguage" when the player chose one on the
// settings page, else the best match for the system's preferred locales. The catalogues are those
// built into the program (po/*.po).
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Languages {
public:
    static constexpr std::string_view languageKey = "optLanguage";

    // Registers the built-in catalogues (once; later calls do nothing).
    static void Install();
    // Installs, then sets the stored choice or the system's; a stored code that names no catalogue
    // is logged and the system's is used.
    static void Apply();
    // Stores the player's choice and switches to it now (every label redraws); "" follows the system.
    static void Choose(std::string_view code);
    // The stored choice; "" when the game follows the system.
    static std::string Chosen();
    // The languages on offer, the source language first.
    static std::vector<std::string> Codes();
    // The language's own name ("Deutsch", "Русский"), as its speakers look for it in a list.
    static std::string_view NativeName(std::string_view code);
};

}  // namespace game
