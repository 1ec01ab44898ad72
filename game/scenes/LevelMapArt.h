#pragma once
// A small picture of a level for its button on the level grid: the track seen from above, its decks
// and pieces in the colour of their surface over the colour of the level's world, the driving line
// drawn along it, the start white and the finish green. Painted the first time it is drawn.
#include <string>

#include "engine/ui/Sprite.h"

namespace game {

struct LevelDesc;

class LevelMapArt {
public:
    // `setting` is the level's world ("sea", "canyon" or "city"); width and height in pixels.
    static engine::ui::SpritePtr Make(const LevelDesc& level, const std::string& setting, int width, int height);
};

}  // namespace game
