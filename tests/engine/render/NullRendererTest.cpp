/*
 * Checks the frame plan that rendering yields without a window: which objects become items, how
 * cameras order, cull and batch them, and which batches need shadow or fog. The tests fill the
 * fixture's world, mostly call Render, and then read the outcome through LastFrame, Stats or Pass.
 * Several change one flag and render again, so a second plan must follow the world's new state
 * instead of repeating the first. An item refers to its mesh and material by pointer, which is why
 * many checks compare addresses.
 */
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "support/render/SampleScene.h"

using engine::GameObject;
using engine::Vec3;
using namespace engine::render;

namespace {

// GoogleTest builds a new fixture for each test, so a test starts with its own world and a
// renderer that has drawn nothing. Within a test the same renderer plans several frames, which
// lets state kept between frames show up.
class NullRendererTest : public RenderFixture {
protected:
    NullRenderer renderer;
    UiDrawList ui;
    // The boxes share this one mesh pointer, so their material alone decides which of them can
    // batch together.
    MeshPtr box = Mesh::Box({1, 1, 1});
    MaterialPtr red = Material::Make({1, 0, 0, 1});
    MaterialPtr blue = Material::Make({0, 0, 1, 1});

    // The default position is 10 units back from the origin. A camera that is not rotated looks
    // along +z, so objects placed near the origin are in view.
    Camera* MakeCamera(Vec3 at = {0, 0, -10}, float depth = 0) {
        GameObject* o = world.CreateObject("Camera");
        o->transform.SetPosition(at);
        auto* c = o->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    // The material may be null: the renderer component then has none of its own, which the default
    // material test relies on.
    MeshRenderer* MakeBox(Vec3 at, MaterialPtr material) {
        GameObject* o = world.CreateObject("Box");
        o->transform.SetPosition(at);
        return o->AddComponent<MeshRenderer>(box, std::move(material));
    }
    // The reference points into the renderer's last frame, so fetch it again after each Render.
    // `at` throws for a pass that was not planned, which fails the test instead of reading past
    // the end.
    const CameraPass& Pass(size_t i = 0) { return renderer.LastFrame().Passes().at(i); }
};

// The test runs under SDL_VIDEODRIVER=dummy with no GL context: any GL call would crash.
TEST_F(NullRendererTest, PlansAFrameWithoutAnyWindow) {
    world.Build([&] { SampleScene::Build(world, {.trackPieces = 60, .confetti = true}); });
    StepFrames(3);
    // Empty quads will do, since only their number is compared with the stats.
    ui.quads.resize(7);
    renderer.Render(world, ui);
    const RenderStats& s = renderer.Stats();
    EXPECT_EQ(s.cameras, 1);
    // Most of these are loose bounds, not exact counts, so the sample scene can change a little
    // without breaking the test.
    EXPECT_GT(s.items, 300);
    EXPECT_GT(s.visibleItems, 0);
    EXPECT_LT(s.visibleItems, s.items) << "the camera's frustum culls what is behind it";
    EXPECT_LT(s.batches, 30) << "pieces sharing mesh and material batch together";
    EXPECT_GT(s.shadowCasters, 0);
    EXPECT_GT(s.particles, 0);
    EXPECT_EQ(s.uiQuads, 7);
    EXPECT_EQ(renderer.FrameCount(), 1u);
    EXPECT_TRUE(renderer.IsHeadless());
    EXPECT_FALSE(renderer.Screenshot(testing::TempDir() + "never.png"));
}

TEST_F(NullRendererTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    MakeCamera();
    MeshRenderer* shown = MakeBox({0, 0, 0}, red);
    MeshRenderer* off = MakeBox({1, 0, 0}, red);
    MeshRenderer* hidden = MakeBox({2, 0, 0}, red);
    // Two separate ways to stop drawing: switching off the component, and making its whole object
    // inactive. One box of three is left.
    off->SetEnabled(false);
    hidden->gameObject().SetActive(false);
    renderer.Render(world, ui);
    ASSERT_EQ(renderer.LastFrame().Items().size(), 1u);
    EXPECT_EQ(renderer.LastFrame().Items()[0].mesh, shown->mesh.get());
    off->SetEnabled(true);
    renderer.Render(world, ui);
    // Only `off` came back; `hidden` still sits on an inactive object, so the count is two and not
    // three.
    EXPECT_EQ(renderer.Stats().items, 2);
}

TEST_F(NullRendererTest, DestroyedAndReactivatedObjectsAreTrackedAcrossFrames) {
    MakeCamera();
    MeshRenderer* a = MakeBox({0, 0, 0}, red);
    MakeBox({1, 0, 0}, blue);
    world.Destroy(&a->gameObject());
    // A frame runs between Destroy and Render, so the check covers the state after a full step and
    // not the moment right after the call.
    StepFrames(1);
    renderer.Render(world, ui);
    ASSERT_EQ(renderer.Stats().items, 1);
    EXPECT_EQ(renderer.LastFrame().Items()[0].material, blue.get());
    GameObject* later = world.CreateObject("Later");
    // The object goes inactive before the component is added, so the renderer component begins
    // life hidden and has to be picked up later, when SetActive(true) arrives.
    later->SetActive(false);
    later->AddComponent<MeshRenderer>(box, red);
    renderer.Render(world, ui);
    EXPECT_EQ(renderer.Stats().items, 1) << "not shown until its object is";
    later->SetActive(true);
    renderer.Render(world, ui);
    EXPECT_EQ(renderer.Stats().items, 2);
}

TEST_F(NullRendererTest, CullsOutsideTheViewAndBeyondTheFarClip) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->farClipPlane = 65;
    MakeBox({0, 0, 10}, red);    // ahead
    MakeBox({0, 0, -10}, red);   // behind
    MakeBox({0, 0, 80}, red);    // beyond the far clip
    MakeBox({100, 0, 10}, red);  // far to the side
    renderer.Render(world, ui);
    // `order` holds the items that survived culling for this camera. With the far clip at 65 only
    // the box at z 10 stays; the one at z 80 is well past it.
    EXPECT_EQ(Pass().order.size(), 1u);
    cam->farClipPlane = 1000;
    renderer.Render(world, ui);
    // A far clip of 1000 lets in the box at z 80 and nothing else: the boxes behind and to the
    // side fail against other planes of the view.
    EXPECT_EQ(Pass().order.size(), 2u);
}

TEST_F(NullRendererTest, BatchesShareMeshAndMaterialAndTransparentDrawsFarToNear) {
    MakeCamera();
    for (int i = 0; i < 5; ++i) MakeBox({float(i), 0, 0}, red);
    for (int i = 0; i < 3; ++i) MakeBox({float(i), 1, 0}, blue);
    auto glass = Material::Make({1, 1, 1, 0.5f});
    glass->transparent = true;
    // Added at z 5, 1 and 9, which is neither rising nor falling, so keeping the order of creation
    // would fail the check below. From the camera at z -10, far to near means 9, 5, 1.
    MakeBox({0, 0, 5}, glass);
    MakeBox({0, 0, 1}, glass);
    MakeBox({0, 0, 9}, glass);
    renderer.Render(world, ui);
    const CameraPass& p = Pass();
    ASSERT_EQ(p.opaque.size(), 2u);
    // Five red and three blue boxes make eight. The sum is compared because the test does not fix
    // which colour's batch comes first.
    EXPECT_EQ(p.opaque[0].count + p.opaque[1].count, 8u);
    const auto& items = renderer.LastFrame().Items();
    ASSERT_EQ(p.transparent.size(), 1u) << "same mesh and material, already in order";
    ASSERT_EQ(p.transparent[0].count, 3u);
    // Larger than any z used here, so the first comparison passes and the later ones check for a
    // strict fall.
    float last = 1e9f;
    // A batch is a range in the pass's `order`, from `first` and `count` long, and each entry
    // there is an index into the frame's items. Both steps are needed to get from a batch to an
    // object.
    for (uint32_t i = p.transparent[0].first; i < p.transparent[0].first + 3; ++i) {
        EXPECT_LT(items[p.order[i]].center.z, last);
        last = items[p.order[i]].center.z;
    }
}

TEST_F(NullRendererTest, CamerasDrawInDepthOrderAndAFullScreenClearHidesEarlierOnes) {
    // Created with depths -1, 5, 0 but expected as -1, 0, 5, so the order of creation cannot pass
    // for the order of depth.
    Camera* low = MakeCamera({0, 0, -10}, -1);
    Camera* overlay = MakeCamera({0, 0, -10}, 5);
    // Clearing only depth keeps the colours drawn before, so this camera hides nothing and all
    // three passes must stay in the plan.
    overlay->clearFlags = CameraClear::DepthOnly;
    Camera* main = MakeCamera({0, 0, -10}, 0);
    main->clearFlags = CameraClear::DepthOnly;
    renderer.Render(world, ui);
    ASSERT_EQ(renderer.LastFrame().Passes().size(), 3u);
    EXPECT_EQ(Pass(0).camera, low);
    EXPECT_EQ(Pass(1).camera, main);
    EXPECT_EQ(Pass(2).camera, overlay);

    // An effect camera above the main one that clears the whole screen: nothing under it is drawn.
    main->clearFlags = CameraClear::Sky;
    overlay->clearFlags = CameraClear::Sky;
    renderer.Render(world, ui);
    ASSERT_EQ(renderer.LastFrame().Passes().size(), 1u);
    EXPECT_EQ(Pass(0).camera, overlay);
    // ... unless it covers only part of the screen.
    overlay->rect = {0.7f, 0.0f, 0.3f, 0.3f};
    // With the overlay in a corner, the main camera shows again. It still clears the whole screen
    // itself, so `low` stays hidden and two passes remain, not three.
    renderer.Render(world, ui);
    ASSERT_EQ(renderer.LastFrame().Passes().size(), 2u);
    EXPECT_EQ(Pass(0).camera, main);
    // The rect is in fractions of a 1280 by 720 screen: x 0.7 * 1280 = 896, width 0.3 * 1280 =
    // 384, height 0.3 * 720 = 216.
    EXPECT_EQ(Pass(1).viewport, engine::Vec4(0.7f * 1280, 0, 0.3f * 1280, 0.3f * 720));
}

TEST_F(NullRendererTest, ShadowCastersHonourTheFlagAndNeedASun) {
    MakeCamera();
    MakeBox({0, 0, 0}, red);
    MakeBox({2, 0, 0}, red)->castShadows = false;
    renderer.Render(world, ui);
    EXPECT_FALSE(Pass().shadow.enabled) << "no light, no shadow";
    GameObject* sun = world.CreateObject("Sun");
    sun->transform.SetEulerAngles({60, 20, 0});
    Light* light = sun->AddComponent<Light>();
    renderer.Render(world, ui);
    EXPECT_TRUE(Pass().shadow.enabled);
    // Both boxes are there to be drawn, but one has castShadows off, so a single caster is left.
    EXPECT_EQ(Pass().shadow.order.size(), 1u);
    // The light's own flag switches off the whole shadow pass, even though one box would still
    // cast.
    light->castShadows = false;
    renderer.Render(world, ui);
    EXPECT_FALSE(Pass().shadow.enabled);
}

// A batch says whether its pixels need the shadow lookup and the fog, so the renderer draws the
// rest with a cheaper shader; "no" only where the answer could not change a pixel.
TEST_F(NullRendererTest, BatchesNeedShadowAndFogOnlyWhereTheirPixelsCanShowThem) {
    MakeCamera({0, 1, -10});
    GameObject* sun = world.CreateObject("Sun");
    sun->transform.SetEulerAngles({60, 20, 0});
    sun->AddComponent<Light>();
    MakeBox({0, 0, 0}, red);     // in the shadowed square, nearer than fog's start
    MakeBox({0, 0, 300}, blue);  // far past the square's rim and fog's start
    // The settings are one object per world, so a change through this reference is what the next
    // Render reads.
    RenderSettings& settings = RenderSettings::Of(world);
    settings.fogStartDistance = 60;
    settings.fogEndDistance = 420;
    struct Case {
        const char* what;
        bool fog;
        FogMode mode;
        // Expected `fogged` flags for the red box, about 10 units from the camera, and the blue
        // one, about 310 away. Linear fog starts at 60, which lies between them.
        bool nearFogged, farFogged;
    };
    const Case cases[] = {
        {"no fog", false, FogMode::Linear, false, false},
        {"linear fog: none before its start", true, FogMode::Linear, false, true},
        {"exponential fog: some at any distance", true, FogMode::Exponential, true, true},
        {"exponential squared fog", true, FogMode::ExponentialSquared, true, true},
    };
    for (const Case& c : cases) {
        settings.fog = c.fog;
        settings.fogMode = c.mode;
        renderer.Render(world, ui);
        // Finds the first opaque batch with the material, or null if there is none; the assertion
        // after it stops the test before a null is used.
        auto batchOf = [&](const MaterialPtr& m) -> const DrawBatch* {
            for (const DrawBatch& b : Pass().opaque)
                if (b.material == m.get()) return &b;
            return nullptr;
        };
        const DrawBatch *nearBox = batchOf(red), *farBox = batchOf(blue);
        ASSERT_TRUE(nearBox && farBox) << c.what;
        // The shadow answer has to be the same in every case, since fog plays no part in it.
        EXPECT_TRUE(nearBox->shadowed) << c.what;
        EXPECT_FALSE(farBox->shadowed) << c.what;
        EXPECT_EQ(nearBox->fogged, c.nearFogged) << c.what;
        EXPECT_EQ(farBox->fogged, c.farFogged) << c.what;
        EXPECT_EQ(Pass().opaque.front().material, blue.get())
            << c.what << ": what needs no shadow map is drawn before the map is read";
    }
    // A big piece that reaches into the square from far away still needs the lookup.
    MakeBox({0, 0, 300}, blue)->transform().SetLocalScale({10, 10, 500});
    renderer.Render(world, ui);
    // Both blue boxes share mesh and material, but only the long one may need the lookup: scaled
    // to 500 around z 300, its near end is at z 50. They must therefore land in different batches,
    // and adding up `count` instead of counting batches would reveal the small box being lumped
    // in.
    int shadowedFar = 0;
    for (const DrawBatch& b : Pass().opaque)
        if (b.material == blue.get() && b.shadowed) shadowedFar += static_cast<int>(b.count);
    EXPECT_EQ(shadowedFar, 1);
    // Nothing for a shadow to take away: an unlit surface in the square, and a sea far below the
    // shadowed volume (so big that its bounding sphere holds the whole volume). The ground just
    // under the boxes still needs the lookup.
    MaterialPtr glow = Material::Make({1, 1, 0, 1});
    glow->unlit = true;
    MakeBox({0, 0, 2}, glow);
    MaterialPtr sea = Material::Make({0, 0.3f, 0.6f, 1}), ground = Material::Make({0.3f, 0.6f, 0.2f, 1});
    // Two equally huge planes that differ only in height and material: y -150 lies below the
    // shadowed volume, y -1 just under the boxes, whose undersides are at -0.5.
    for (auto [y, material] : {std::pair{-150.0f, sea}, std::pair{-1.0f, ground}}) {
        GameObject* o = world.CreateObject("Plane");
        o->transform.SetPosition({0, y, 0});
        o->AddComponent<MeshRenderer>(Mesh::Plane(8000, 8000, 8), material);
    }
    renderer.Render(world, ui);
    // Each material asked about belongs to one object, so the first matching batch is the whole
    // answer. A missing batch records a failure of its own, whatever value is then returned.
    auto shadowed = [&](const MaterialPtr& m) {
        for (const DrawBatch& b : Pass().opaque)
            if (b.material == m.get()) return b.shadowed;
        ADD_FAILURE() << "no batch of the material";
        return true;
    };
    EXPECT_FALSE(shadowed(glow));
    EXPECT_FALSE(shadowed(sea));
    EXPECT_TRUE(shadowed(ground));
    EXPECT_TRUE(shadowed(red));
    // Without a sun nothing reads the map.
    sun->SetActive(false);
    renderer.Render(world, ui);
    for (const DrawBatch& b : Pass().opaque) EXPECT_FALSE(b.shadowed);
}

// Deferred meshes (far scenery) are made by the first plan that sees them, in view or casting a
// shadow into it, and not before: what stays out of view costs nothing.
TEST_F(NullRendererTest, ADeferredMeshIsMadeWhenAPlanFirstSeesIt) {
    MakeCamera({0, 1, -10});
    GameObject* sun = world.CreateObject("Sun");
    sun->transform.SetEulerAngles({60, 20, 0});
    sun->AddComponent<Light>();
    // The bounds are given up front, so a plan can place the mesh without running the function
    // that fills it; both describe the same box, 2 units wide. The mesh is swapped in before the
    // first Render, so the shared box is not planned here.
    auto deferred = [&](Vec3 at) {
        MeshPtr mesh = Mesh::Deferred({{-1, -1, -1}, {1, 1, 1}}, [](Mesh& m) { m.Append(*Mesh::Box({2, 2, 2})); });
        MakeBox(at, red)->mesh = mesh;
        return mesh;
    };
    const MeshPtr ahead = deferred({0, 0, 5}), behind = deferred({0, 0, -60});
    // High above the view, out of the camera's sight, but between the sun and the shadowed square.
    const Vec3 toSun = -sun->GetComponent<Light>()->Direction();
    // Negating the light's direction gives the way towards the sun. Going 40 units along it from a
    // point 22.5 in front of the camera leaves the view but stays on the line along which the
    // shadow falls.
    const MeshPtr caster = deferred(Vec3(0, 1, 12.5f) + 40.0f * toSun);
    EXPECT_FALSE(ahead->IsMade());
    renderer.Render(world, ui);
    EXPECT_TRUE(ahead->IsMade());
    EXPECT_FALSE(behind->IsMade());
    EXPECT_TRUE(caster->IsMade());
    EXPECT_EQ(Pass().order.size(), 1u) << "the caster is not in view";
    // The box ahead casts as well, which with the distant caster makes two; the one behind the
    // camera is in neither list.
    EXPECT_EQ(Pass().shadow.order.size(), 2u);
}

TEST_F(NullRendererTest, ARendererWithoutMaterialGetsTheDefault) {
    MakeCamera();
    MakeBox({0, 0, 0}, nullptr);
    renderer.Render(world, ui);
    ASSERT_EQ(renderer.LastFrame().Items().size(), 1u);
    // Comparing addresses shows that the item uses the one shared default material and not a copy
    // with the same values.
    EXPECT_EQ(renderer.LastFrame().Items()[0].material, &RenderList::DefaultMaterial());
}

TEST_F(NullRendererTest, OwnMaterialLeavesTheSharedOneAlone) {
    MeshRenderer* a = MakeBox({0, 0, 0}, red);
    MeshRenderer* b = MakeBox({1, 0, 0}, red);
    // The first call gives `a` a copy of the shared material and returns that copy for editing.
    // `b` still points at `red`, so its offset must stay zero, while the copy keeps the colour it
    // started with.
    a->OwnMaterial().mainTextureOffset = {0, 0.5f};
    EXPECT_EQ(a->material->mainTextureOffset, engine::Vec2(0, 0.5f));
    EXPECT_EQ(b->material->mainTextureOffset, engine::Vec2(0, 0));
    EXPECT_EQ(a->material->color, red->color);
    // A second call has to return the same object; another copy would leave earlier references
    // editing a material that is no longer drawn.
    EXPECT_EQ(&a->OwnMaterial(), a->material.get()) << "made once";
}

}  // namespace
