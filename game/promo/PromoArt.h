#pragma once
// The promotion's pictures, drawn from shapes and text: posters of the maker's other games for the
// house advert and the served pictures, the fallback pictures of the menu and exit adverts, and the
// two publishing accounts' logos. Painted on first use; nothing is loaded from files.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace game {

struct PosterDesign {
    std::string title;
    std::string tagline;                 // a short line under the title; empty for none
    engine::Vec4 top{0.2f, 0.4f, 1, 1};  // background gradient
    engine::Vec4 bottom{0.05f, 0.1f, 0.3f, 1};
    int motif = 0;  // which vehicle scene is drawn (any number)
    bool playButton = true;
};

class PromoArt {
public:
    static engine::render::TexturePtr Poster(const PosterDesign& design, int width, int height);
    // House advert picture `index` from the settings' "houseAds" posters (960 × 540).
    static engine::ui::SpritePtr HousePoster(int index);
    static int HousePosterCount();
    static std::string HouseCaption(int index);
    static engine::ui::SpritePtr DummyMenuAd();
    static engine::ui::SpritePtr DummyExitAd();
    static engine::ui::SpritePtr Logo(bool firstAccount);
    // The six pictures the configuration document names, by the server's names ("menu_ad", "exit_ad",
    // "more_games_1", "more_games_2", "icon_1", "icon_2"); null for another name.
    static engine::render::TexturePtr ServedPicture(const std::string& name);
    // Writes a texture as PNG; false (logged) when it cannot.
    static bool WritePng(const engine::render::Texture& texture, const std::string& path);
};

}  // namespace game
