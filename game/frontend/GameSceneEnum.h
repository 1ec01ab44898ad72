#pragma once
// The two game scenes a level can be played in.
namespace game {

enum class GameSceneEnum { inGame1 = 0, ingame2 = 1 };

}  // namespace game
