#pragma once
// The level grid of the menu: one button per level, "SELECT" and the unlocked tint for levels 1 to
// "levelUnlocked", "LOCKED" and the locked tint above. Pressing an unlocked level lays the loading
// page over the grid and names the game scene that plays it. The level chosen last lives in memory
// for the whole run (the game scene plays it; retries reload the game scene and keep it).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/Color32.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class LevelSelection : public engine::Component {
public:
    LevelSelection();

    static inline engine::Ref<LevelSelection> instance;  // the grid of the loaded menu scene
    std::vector<engine::Ref<engine::ui::Image>> levels;  // button images; level j+1 at j
    // 1-based; 0 until something chooses a level (the grid, or the command line).
    static inline int levelNumber = 0;
    engine::Ref<engine::ui::Text> coinTxt;
    std::vector<engine::Ref<engine::ui::Text>> selectBtnText;  // the label of each button
    std::vector<Color32> lockedColor;                          // 0: unlocked tint, 1: locked tint

    void CheckLevelEnable();
    void LevelClick(int lvlNumber);
    void UpdateCoinText();

protected:
    void Awake() override { instance = this; }
    void OnEnable() override;
};

}  // namespace game
