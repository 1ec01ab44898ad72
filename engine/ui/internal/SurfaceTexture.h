#pragma once
// SDL surfaces (rendered strings, decoded pictures) into textures. Internal to the UI module.
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine::ui {

// A copy of `surface` as RGBA rows, clamped at the edges; null when the surface cannot be converted.
// The caller keeps ownership of `surface`.
render::TexturePtr TextureFromSurface(SDL_Surface* surface);

}  // namespace engine::ui
