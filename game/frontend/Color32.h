#pragma once
// A 32-bit colour as designers write it (content files, the level grid's tints): each channel becomes
// channel / 255.
#include <cstdint>

#include "engine/core/Math.h"

namespace game {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    engine::Vec4 ToVec4() const { return engine::Vec4(r, g, b, a) / 255.0f; }
};

}  // namespace game
