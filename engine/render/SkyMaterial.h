#pragma once
// A sky drawn from gradients: zenith, horizon and ground colours, plus a soft sun disc in the
// direction the main light comes from.
#include <memory>

#include "engine/core/Math.h"

namespace engine::render {

struct SkyMaterial {
    Vec4 topColor{0.22f, 0.50f, 0.93f, 1};
    Vec4 horizonColor{0.72f, 0.87f, 1.0f, 1};
    Vec4 bottomColor{0.55f, 0.68f, 0.80f, 1};
    float horizonSharpness = 2.2f;  // higher: the horizon band is thinner
    Vec4 sunColor{1.0f, 0.95f, 0.80f, 1};
    float sunSize = 0.035f;  // angular radius in radians; 0 hides the sun
};

using SkyMaterialPtr = std::shared_ptr<SkyMaterial>;

}  // namespace engine::render
