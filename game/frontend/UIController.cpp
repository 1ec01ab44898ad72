/*
 * On creation, publishes itself as the shared instance and takes the text from the panel's first
 * child, logging a warning when none is found.
 */
#include "game/frontend/UIController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace game {

void UIController::Awake() {
    _instance = this;
    engine::Transform* first = getDownTxtObj ? getDownTxtObj->transform.GetChild(0) : nullptr;
    if (first) getDownTxt = first->gameObject().GetComponent<engine::ui::Text>();
    if (!getDownTxt) engine::log::Get("UI").warn("UIController: the get-down panel has no text in its first child");
}

}  // namespace game
