#pragma once
// The game's icon set, drawn from shapes on a 100 × 100 design grid: coins, stars and the trophy in
// their own gold, the rest white with a soft shadow, to be tinted.
#include "engine/ui/Sprite.h"

namespace game {

// clang-format off: icons grouped by how they are coloured
enum class Icon {
    Coin,
    StarFilled,
    StarEmpty,
    Trophy,  // in their own colours (tint with white)
    Lock,
    Gear,
    SpeakerOn,
    SpeakerOff,
    MusicNote,
    MusicOff,
    Play,
    Pause,
    Home,
    Retry,
    ArrowLeft,
    ArrowRight,
    Close,
    Check,
    Cart,
    Car,  // white with a soft shadow: tint them
};
// clang-format on

class GameIcons {
public:
    // `size` is the side in canvas units; the texture is size × pixelsPerUnit.
    static engine::ui::SpritePtr Make(Icon icon, float size = 64, float pixelsPerUnit = 2);
};

}  // namespace game
