/*
 * Derives view and projection matrices from the Transform and the camera's fields, and maps world
 * points to window pixels with them. OnEnable and OnDisable keep the world's RenderRegistry up to
 * date, and Main and InDrawOrder read their cameras from it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine::render {

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Mat4 pose = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    // Keeps the planes apart, as equal ones would divide by zero in the projection: near 10 and
    // far 5 give far 10.1.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.01f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    const Vec2 size{screenSize.x * rect.z, screenSize.y * rect.w};
    const Vec4 viewPos = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix(size.x / std::max(size.y, 1.0f)) * viewPos;
    // A point level with the camera has w near 0 and is put at the viewport's centre. Behind the
    // camera x and y come out mirrored, so check that z is positive before using them.
    const Vec2 ndc = std::abs(clip.w) > 1e-6f ? Vec2(clip) / clip.w : Vec2(0);
    // NDC y points up and screen y down, hence the flip. On a full 800 by 600 window, NDC (0.5,
    // 0.5) gives pixel (600, 150).
    return {screenSize.x * rect.x + (ndc.x * 0.5f + 0.5f) * size.x,
            screenSize.y * rect.y + (0.5f - ndc.y * 0.5f) * size.y, viewPos.z};
}

void Camera::OnEnable() { RenderRegistry::Of(world()).Add(this); }

void Camera::OnDisable() {
    if (auto* r = RenderRegistry::Find(world())) r->Remove(this);
}

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : RenderRegistry::Of(world).All<Camera>()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
        // Remembered as the fallback while the search for the tag goes on.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::InDrawOrder(World& world) {
    std::vector<Camera*> cameras = RenderRegistry::Of(world).All<Camera>();
    // A stable sort keeps the registry's order among cameras of equal depth.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace engine::render
