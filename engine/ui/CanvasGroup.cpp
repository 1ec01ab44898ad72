#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

}  // namespace engine::ui
