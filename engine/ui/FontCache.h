#pragma once
// Fonts opened per pixel size and strings rendered to textures, shared by every Text and the toasts.
// Strings are rendered white, so a text's colour is a tint. Entries unused for a while are dropped.
// Internal to the UI module.
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace engine::ui {

class FontCache {
public:
    static FontCache& Instance();
    ~FontCache();

    // Where the regular and bold faces are read from (DejaVu Sans by default).
    void SetFontFiles(std::string regular, std::string bold);
    // False when the font file cannot be opened (logged once).
    bool Available(bool bold);

    // Size of a string in pixels at `pixelSize`; zero when no font.
    Vec2 Measure(std::string_view text, int pixelSize, bool bold);
    int LineHeight(int pixelSize, bool bold);
    // The rendered string; `outline` > 0 gives the outline version, which is larger by 2 × outline.
    render::TexturePtr Render(const std::string& text, int pixelSize, bool bold, int outline = 0);

    // Called once a frame: forgets strings not drawn for a while.
    void EndFrame();
    size_t CachedStrings() const { return strings_.size(); }
    // Low memory: forgets every string not drawn in the last frame; returns how many.
    size_t DropUnused();

private:
    FontCache() = default;
    TTF_Font* Font(int pixelSize, bool bold, int outline);

    struct Entry {
        render::TexturePtr texture;
        uint64_t lastUsed = 0;
    };
    std::string files_[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    bool missingLogged_[2] = {false, false};
    bool ttfStarted_ = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool, int>, Entry> strings_;
    uint64_t frame_ = 0;
};

}  // namespace engine::ui
