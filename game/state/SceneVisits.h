#pragma once
// Which scenes this run has loaded so far: the menu's pages and the level's run controller both read
// and set them (the run controller keeps its own names for them, GameManager::cameFromStarting and
// GameManager::cameFromInGame).
namespace game {

struct SceneVisits {
    static inline bool menu = false;    // the menu scene was loaded in this run
    static inline bool inGame = false;  // a game scene was loaded in this run
};

}  // namespace game
