#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Application.h"
#include "app/AssetUnpack.h"
#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "engine/ui/FontCache.h"
#include "game/scenes/GameContent.h"

namespace {

#ifndef __ANDROID__
std::filesystem::path ProgramDir() {
    std::filesystem::path dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir;
}
#endif

int RunGame(int argc, char** argv) {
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
    std::string chosen = app::ContentDirFlag(argc, argv);
    if (const char* env = std::getenv("SKYWAY_CONTENT_DIR"); chosen.empty() && env) chosen = env;
    const app::ContentSearch search = app::FindContent(chosen, ProgramDir());
    if (!search.found) {
        // --help and --version still answer without content.
        const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
        const bool answered = parsed.exitCode.has_value();
        std::fputs(answered ? parsed.output.c_str() : app::MissingContentMessage(search).c_str(),
                   answered && *parsed.exitCode == 0 ? stdout : stderr);
        return answered ? *parsed.exitCode : 2;
    }
    const std::filesystem::path contentDir = *search.found;
    // An install carries the fonts beside the content; elsewhere they come from the system's folder.
    if (std::error_code ec; std::filesystem::exists(contentDir / "fonts/DejaVuSans.ttf", ec))
        engine::ui::FontCache::Instance().SetFontFiles((contentDir / "fonts/DejaVuSans.ttf").string(),
                                                       (contentDir / "fonts/DejaVuSans-Bold.ttf").string());
#endif
    const game::GameContent& content = game::GameContent::Get(contentDir.string());
    app::ParseResult parsed =
        app::ParseCommandLine(argc, argv, {.levels = content.LevelCount(), .cars = content.CarCount()});
    if (parsed.exitCode) {
        std::fputs(parsed.output.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    parsed.options.contentDir = contentDir;
#ifdef __EMSCRIPTEN__
    // A page's frames run after main has returned: the game lives as long as the page.
    return (new app::Application(parsed.options))->RunInPage();
#else
    return app::Application(parsed.options).Run();
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // A page has no terminal to end on: what escaped is said on its console.
    try {
        return RunGame(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyway-stunts: %s\n", e.what());
        return 1;
    }
#else
    return RunGame(argc, argv);
#endif
}
