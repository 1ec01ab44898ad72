#pragma once
// The UI's art, drawn from shapes: rounded panels and buttons with gradients, outlines, a glossy top
// and a darker lip, soft shadows and backdrops (ShapeRaster draws icons too). Everything is rasterised into
// textures with antialiased edges (signed distances), so no art files are needed. Sprites are made at
// twice their size in canvas units (pixelsPerUnit 2) to stay sharp on large phones.
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A face for nine-slicing: set the image to Image::Type::Sliced and any size keeps its corners.
struct PanelStyle {
    float radius = 22;     // canvas units
    Vec4 top{1, 1, 1, 1};  // vertical gradient of the face
    Vec4 bottom{0.9f, 0.92f, 0.96f, 1};
    float outlineWidth = 0;  // canvas units, inside the edge
    Vec4 outlineColor{0, 0, 0, 0.35f};
    float lip = 0;  // a darker band under the face (chunky buttons), canvas units
    Vec4 lipColor{0, 0, 0, 1};
    float gloss = 0.16f;      // strength of the light band on the upper half
    float highlight = 0.45f;  // strength of the thin bright line inside the top edge
    float pixelsPerUnit = 2;
};

class ShapeArt {
public:
    static SpritePtr Panel(const PanelStyle& style);
    // A soft shadow to place behind a panel of the same radius: its image rect is the panel rect grown
    // by `blur` on every side (sliced).
    static SpritePtr Shadow(float radius, float blur, float opacity = 0.35f, float pixelsPerUnit = 2);
    // A filled disc with a vertical gradient and an optional ring.
    static SpritePtr Circle(float diameter, Vec4 top, Vec4 bottom, float ringWidth = 0, Vec4 ring = Vec4(0),
                            float pixelsPerUnit = 2);
    // A screen backdrop: vertical gradient with a soft light from the top centre (stretch it).
    static SpritePtr Backdrop(Vec4 top, Vec4 bottom, Vec4 glow = Vec4(1, 1, 1, 0.25f));
    // Darker and lighter shades of a colour, for gradients that read as one hue.
    static Vec4 Shade(Vec4 color, float amount);  // amount < 0 darker, > 0 lighter

    // A colour from 0xRRGGBB and an alpha.
    static Vec4 Hex(uint32_t rgb, float alpha = 1);
};

}  // namespace engine::ui
