#pragma once
// What a picture looks like to a player with a colour-vision deficiency, and how far apart two colours
// read. The simulation is Machado, Oliveira and Fernandes (2009) at full severity (dichromacy), applied
// in linear RGB; the contrast is the relative-luminance ratio of WCAG 2, from 1 (the same) to 21.
#include <array>
#include <string_view>

#include "support/ui/Compositor.h"

namespace engine::ui::testing {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                Vision::Tritanopia};
std::string_view VisionName(Vision vision);  // "normal", "protanopia", ...

// An sRGB colour (0..1) as `vision` sees it, still sRGB.
Vec3 Simulate(Vision vision, Vec3 srgb);
Picture Simulate(Vision vision, const Picture& picture);

double RelativeLuminance(Vec3 srgb);
double ContrastRatio(Vec3 a, Vec3 b);

// The mean sRGB colour of the picture's pixels in [x0, x1) x [y0, y1), clipped to the picture.
Vec3 MeanColour(const Picture& picture, int x0, int y0, int x1, int y1);

}  // namespace engine::ui::testing
