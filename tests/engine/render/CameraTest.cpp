#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::render::Camera;

namespace {

class CameraTest : public RenderFixture {
protected:
    Camera* Make(const char* name, float depth) {
        auto* c = world.CreateObject(name)->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
};

TEST_F(CameraTest, DrawOrderIsByDepthWithCreationOrderBreakingTies) {
    Camera* a = Make("a", 5);
    Camera* b = Make("b", -1);
    Camera* c = Make("c", 5);
    Camera* d = Make("d", 0);
    EXPECT_EQ(Camera::InDrawOrder(world), (std::vector<Camera*>{b, d, a, c}));
}

TEST_F(CameraTest, DisabledCamerasAndInactiveObjectsDoNotDraw) {
    Camera* a = Make("a", 0);
    Camera* b = Make("b", 1);
    Camera* c = Make("c", 2);
    b->SetEnabled(false);
    c->gameObject().SetActive(false);
    EXPECT_EQ(Camera::InDrawOrder(world), (std::vector<Camera*>{a}));
    c->gameObject().SetActive(true);
    EXPECT_EQ(Camera::InDrawOrder(world), (std::vector<Camera*>{a, c}));
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera* first = Make("first", 3);
    Camera* tagged = Make("tagged", 0);
    EXPECT_EQ(Camera::Main(world), first);
    tagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), first);
}

TEST_F(CameraTest, LeftHandedViewAndScreenMapping) {
    Camera* cam = Make("cam", 0);
    cam->transform().SetPosition({0, 2, -10});
    const Vec2 screen{1280, 720};
    // Straight ahead lands in the middle of the screen, at its distance along the view axis.
    const Vec3 centre = cam->WorldToScreenPoint({0, 2, 0}, screen);
    EXPECT_NEAR(centre.x, 640, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // +X is right and +Y is up (screen y grows downwards).
    EXPECT_GT(cam->WorldToScreenPoint({1, 2, 0}, screen).x, 640);
    EXPECT_LT(cam->WorldToScreenPoint({0, 3, 0}, screen).y, 360);
    // Turned to the right by 90 degrees, the camera looks along +X.
    cam->transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(cam->WorldToScreenPoint({5, 2, -10}, screen).z, 5, 1e-4f);
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndFarClipBoundsDepth) {
    Camera* cam = Make("cam", 0);
    cam->fieldOfView = 90;
    cam->farClipPlane = 65;
    const engine::Mat4 p = cam->ProjectionMatrix(16.0f / 9.0f);
    // A point at 45 degrees up sits on the top edge whatever the aspect.
    const Vec4 top = p * Vec4(0, 10, 10, 1);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-5f);
    const Vec4 far = p * Vec4(0, 0, 65, 1);
    EXPECT_NEAR(far.z / far.w, 1.0f, 1e-4f);
}

}  // namespace
