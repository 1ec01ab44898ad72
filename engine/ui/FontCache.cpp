#include "engine/ui/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/ui/internal/SurfaceTexture.h"

namespace engine::ui {

namespace {
constexpr uint64_t kKeepFrames = 180;  // a string not drawn for ~3 s at 60 fps may go
constexpr size_t kSoftLimit = 256;     // strings kept regardless of age
constexpr int kMaxPixelSize = 512;
}  // namespace

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    // The fonts are closed first, because SDL_ttf must still be running for that.
    if (ttfStarted_) TTF_Quit();
}

void FontCache::SetFontFiles(std::string regular, std::string bold) {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    // Keys do not name the font file, so strings drawn with the old faces would still be found.
    strings_.clear();
    files_[0] = std::move(regular);
    files_[1] = std::move(bold);
    missingLogged_[0] = missingLogged_[1] = false;
}

TTF_Font* FontCache::Font(int pixelSize, bool bold, int outline) {
    if (pixelSize <= 0) return nullptr;
    // Clamped before the key is built, so sizes 600 and 800 share the font opened at 512.
    if (pixelSize > kMaxPixelSize) pixelSize = kMaxPixelSize;
    const auto key = std::make_tuple(pixelSize, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (!missingLogged_[0]) log::Get("UI").error("fonts: cannot start SDL_ttf ({})", TTF_GetError());
            missingLogged_[0] = missingLogged_[1] = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    TTF_Font* font = TTF_OpenFont(files_[bold ? 1 : 0].c_str(), pixelSize);
    if (!font) {
        if (!missingLogged_[bold ? 1 : 0])
            log::Get("UI").error("fonts: cannot open '{}'; texts will not be drawn", files_[bold ? 1 : 0]);
        missingLogged_[bold ? 1 : 0] = true;
        return nullptr;  // not cached: a font installed later is picked up after SetFontFiles
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is a setting of the font object, hence part of the key: each width has its own
    // font.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_[key] = font;
    return font;
}

bool FontCache::Available(bool bold) { return Font(16, bold, 0) != nullptr; }

Vec2 FontCache::Measure(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold, 0);
    // Empty text has no width but keeps the font's height.
    if (!font || text.empty()) return Vec2(0, font ? float(TTF_FontHeight(font)) : 0.0f);
    int w = 0, h = 0;
    // A string_view need not end in a null, which SDL_ttf expects.
    const std::string s(text);
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return Vec2(0);
    return Vec2(float(w), float(h));
}

int FontCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold, 0);
    return font ? TTF_FontLineSkip(font) : 0;
}

render::TexturePtr FontCache::Render(const std::string& text, int pixelSize, bool bold, int outline) {
    if (text.empty()) return nullptr;
    const auto key = std::make_tuple(text, pixelSize, bold, outline);
    if (auto it = strings_.find(key); it != strings_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    TTF_Font* font = Font(pixelSize, bold, outline);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        log::Get("UI").warn("fonts: cannot render a string of {} bytes ({})", text.size(), TTF_GetError());
        return nullptr;
    }
    render::TexturePtr tex = TextureFromSurface(surface);
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    tex->mipmaps = false;
    strings_[key] = {tex, frame_};
    return tex;
}

void FontCache::EndFrame() {
    ++frame_;
    // Age counts only above 256 strings; then one last used in frame 100 goes once the counter
    // reaches 281.
    if (strings_.size() <= kSoftLimit) return;
    std::erase_if(strings_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

size_t FontCache::DropUnused() {
    // EndFrame has counted on since the last frame's draws: they stand one behind.
    return std::erase_if(strings_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > 1; });
}

}  // namespace engine::ui
