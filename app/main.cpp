#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/Application.h"
#include "app/AssetUnpack.h"
#include "app/CommandLine.h"
#include "engine/ui/FontCache.h"
#include "game/scenes/GameContent.h"

namespace {

#ifndef __ANDROID__
// The content folder: beside the program (an install), one up (a build folder in the checkout), or
// the checkout the program was built from.
std::filesystem::path FindContentDir() {
    std::vector<std::filesystem::path> places;
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path dir(base);
        SDL_free(base);
        places = {dir / "content", dir.parent_path().parent_path() / "content"};
    }
    places.emplace_back(SKYWAY_CONTENT_DIR);
    std::error_code ec;
    for (const auto& p : places)
        if (std::filesystem::exists(p / "levels.json", ec)) return p;
    return places.back();
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef __ANDROID__
    // The content and the fonts ship in the package's assets; the game reads files, so they are
    // unpacked into the app's internal storage (the files directory, also SDL's pref path and so the
    // data directory) on the first start after an install or update.
    const std::filesystem::path unpacked = std::filesystem::path(SDL_AndroidGetInternalStoragePath()) / "assets";
    app::UnpackAssets("", "assets.txt", unpacked);
    const std::filesystem::path contentDir = unpacked / "content";
    engine::ui::FontCache::Instance().SetFontFiles((unpacked / "fonts/DejaVuSans.ttf").string(),
                                                   (unpacked / "fonts/DejaVuSans-Bold.ttf").string());
#else
    const std::filesystem::path contentDir = FindContentDir();
#endif
    const game::GameContent& content = game::GameContent::Get(contentDir.string());
    app::ParseResult parsed =
        app::ParseCommandLine(argc, argv, {.levels = content.LevelCount(), .cars = content.CarCount()});
    if (parsed.exitCode) {
        std::fputs(parsed.output.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    parsed.options.contentDir = contentDir;
    return app::Application(parsed.options).Run();
}
