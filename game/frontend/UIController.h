#pragma once
// The game scene's holder of the in-level texts: the get-down counter that the level data and the
// get-down checker write to.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class UIController : public engine::Component {
public:
    // The loaded game scene's holder, or null (no search).
    static UIController* Instance() { return _instance.Get(); }

private:
    static inline engine::Ref<UIController> _instance;

public:
    engine::Ref<engine::GameObject> getDownTxtObj;  // the get-down panel (scene data)
    engine::Ref<engine::ui::Text> getDownTxt;       // the text of its first child, taken at creation

protected:
    void Awake() override;
};

}  // namespace game
