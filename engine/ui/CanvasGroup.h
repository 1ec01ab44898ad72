#pragma once
// Opacity for a whole panel: its alpha multiplies every element below it, and it can make its
// buttons non-interactable or let pointer hits pass through. Groups nest (alphas multiply).
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to 0..1

    bool interactable = true;    // false: buttons below ignore presses (they still catch hits)
    bool blocksRaycasts = true;  // false: elements below are not hit; hits fall through to what is behind
    // True: the opacity of groups above does not reach this one (a page's backdrop stays opaque while
    // the page fades in over it).
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1;
};

}  // namespace engine::ui
