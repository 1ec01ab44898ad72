#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "game/scenes/GameContent.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path contentDir = FindContentDir();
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
