#pragma once
// What one level root says about its level: where the car starts, its effect cameras, its target
// marker, its game type and its sky. The run activates exactly one level root; its LevelData then
// becomes `_instance`, which the car's rules, the result pages and the camera effects read.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SkyMaterial.h"
#include "game/frontend/Color32.h"

namespace game {

class LevelData : public engine::Component {
public:
    // Scoped, as the field getDownVehicles shares a member's name.
    enum class GameTypeEnum {
        none = 0,             // reach the finish
        getDownVehicles = 1,  // bring the listed vehicles into the level's checker volume
    };

    engine::Ref<engine::GameObject> startPos;
    std::vector<engine::Ref<engine::GameObject>> effectCams;       // played in order; empty slots allowed
    engine::Ref<engine::GameObject> levelTarget;                   // hidden when the countdown panel comes in
    std::vector<engine::Ref<engine::GameObject>> getDownVehicles;  // only the count matters
    bool isJumpStatic = false;                                     // no in-air hold on this level
    engine::render::SkyMaterialPtr skyboxMat;                      // empty: the scene's own sky
    Color32 myFogColor;                                            // used only with skyboxMat
    GameTypeEnum gametype = GameTypeEnum::none;

    static inline engine::Ref<LevelData> _instance;

protected:
    void Awake() override { _instance = this; }
    void Start() override;
};

}  // namespace game
