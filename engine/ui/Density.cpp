#include "engine/ui/Density.h"

#include <algorithm>

namespace engine::ui {

float PixelsPerDp(float dpi, float shortSidePx) {
    const float perDp = dpi > 0 ? dpi / 160 : shortSidePx / kTypicalPhoneShortSideDp;
    return std::clamp(perDp, 1.0f, 4.0f);
}

}  // namespace engine::ui
