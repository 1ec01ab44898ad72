// Writes the game's desktop icon at the sizes of the icon theme, drawn by the game's own icon code:
//   app-icon DIR NAME   ->   DIR/16x16/apps/NAME.png ... DIR/512x512/apps/NAME.png
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/frontend/AppIcon.h"
#include "game/promo/PromoArt.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: app-icon DIR NAME\n", stderr);
        return 2;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        std::string folder = std::to_string(size);
        folder += "x" + folder;
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / folder / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!game::PromoArt::WritePng(*game::AppIcon::Make(size), (dir / (std::string(argv[2]) + ".png")).string()))
            return 1;
    }
    return 0;
}
