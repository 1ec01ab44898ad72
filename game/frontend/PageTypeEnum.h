#pragma once
// The menu's pages, as the navigator records the one shown last.
namespace game {

enum class PageTypeEnum { menu = 0, settings = 1, levelselection = 2, carselection = 3 };

// "menu", "settings", "levelselection", "carselection".
constexpr const char* PageTypeName(PageTypeEnum page) {
    switch (page) {
        case PageTypeEnum::menu: return "menu";
        case PageTypeEnum::settings: return "settings";
        case PageTypeEnum::levelselection: return "levelselection";
        case PageTypeEnum::carselection: return "carselection";
    }
    return "menu";
}

}  // namespace game
