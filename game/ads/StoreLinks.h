#pragma once
// Store pages of this game and of the maker's other games. The store's details address and the two
// publishing accounts' package prefixes are settings (the "store" section).
#include <string>
#include <string_view>

namespace game {

class StoreLinks {
public:
    // The details address followed by a full package identifier.
    static std::string Details(std::string_view packageId);
    static std::string FirstAccountPrefix();
    static std::string SecondAccountPrefix();
    // A sibling game of the first account by the settings key that holds its package suffix.
    static std::string SiblingGame(std::string_view settingsKey);
};

}  // namespace game
