#pragma once
// A view into the scene. Every enabled camera on an active object draws each frame, in order of
// `depth` (lower first, ties in the order they were enabled); a later camera paints over the earlier ones.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::render {

enum class CameraClear {
    Sky,         // colour and depth cleared, the scene's sky drawn behind everything
    SolidColor,  // colour := backgroundColor, depth cleared
    DepthOnly,   // draws over what earlier cameras left (picture-in-picture, overlays)
    Nothing,
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // draw order
    CameraClear clearFlags = CameraClear::Sky;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Normalised viewport: x, y from the top-left corner, width, height.
    Vec4 rect{0, 0, 1, 1};

    // World to view (left-handed: +Z forward, +Y up, +X right); the scale of the object is ignored.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Window pixels (top-left origin) of a world point; z is the distance along the view axis.
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;

    // The enabled camera on an active object tagged "MainCamera", else the first enabled one.
    static Camera* Main(World& world);
    // Enabled cameras on active objects, sorted by depth (ties: the one enabled first draws first).
    static std::vector<Camera*> InDrawOrder(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
