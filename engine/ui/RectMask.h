#pragma once
// Clips the elements below this object to its rect, for drawing and for pointer hits (scrolling lists).
#include "engine/core/Component.h"

namespace engine::ui {

class RectMask : public Component {};

}  // namespace engine::ui
