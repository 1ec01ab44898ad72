#pragma once
// Root of a UI tree. Its rect is the whole window; children lay out in canvas units, which a
// "scale with screen size" canvas maps to pixels from a reference resolution so the same layout fits
// every phone from 16:9 to 21:9.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // Canvases draw in ascending sort order (ties: creation order); higher ones are hit first.
    int sortOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    // 0 follows the width, 1 the height, in between blends (in log space). The game is landscape, so
    // matching the height keeps button sizes constant while wider phones get more room at the sides.
    float matchWidthOrHeight = 1;
    // Used as is by ConstantPixelSize.
    float scaleFactor = 1;

    // Window pixels per canvas unit for a screen of this size.
    float ComputeScale(Vec2 screenSize) const;
    // The scale of the frame's layout.
    float ScaleFactor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float lastScale_ = 1;
};

}  // namespace engine::ui
