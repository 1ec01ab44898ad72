// Writes the six pictures the local promotion server serves, drawn by the game's own art code:
//   promo-art DIR   ->   DIR/menu_ad.png, exit_ad.png, more_games_1.png, more_games_2.png, icon_1.png, icon_2.png
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/ContentLocation.h"
#include "engine/platform/Settings.h"
#include "game/promo/PromoArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: promo-art DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The posters' titles and colours come from the game's settings, found as the game finds them.
    std::filesystem::path programDir;
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    const char* env = std::getenv("SKYWAY_CONTENT_DIR");
    const app::ContentSearch content = app::FindContent(env ? env : "", programDir);
    if (!content.found) {
        std::fputs(app::MissingContentMessage(content).c_str(), stderr);
        return 2;
    }
    engine::platform::Settings::Load(*content.found / "settings.json");
    for (const char* name : {"menu_ad", "exit_ad", "more_games_1", "more_games_2", "icon_1", "icon_2"}) {
        const auto picture = game::PromoArt::ServedPicture(name);
        if (!picture || !game::PromoArt::WritePng(*picture, (dir / (std::string(name) + ".png")).string())) return 1;
    }
    return 0;
}
