#pragma once
// The game's own icon, for the desktop: the icon set's car on a sky-blue tile above an elevated road,
// drawn from shapes at any size (the installed icons are 16 to 512 pixels).
#include "engine/render/Texture.h"

namespace game {

class AppIcon {
public:
    // A `pixels` × `pixels` picture, transparent outside the tile's rounded corners.
    static engine::render::TexturePtr Make(int pixels);
};

}  // namespace game
