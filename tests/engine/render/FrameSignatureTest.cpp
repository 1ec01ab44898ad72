// The redraw decision of a still screen: a frame whose signature equals the last drawn one is not
// drawn again, so every change that shows must change the signature, and what does not show must not.
#include "engine/render/FrameSignature.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureGen.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using namespace engine::render;

namespace {

// The window size for every capture that does not ask for another; the full-width quad in SetUp is
// laid out for it.
constexpr glm::ivec2 kSize{320, 240};

// Public: the table of changes below reaches into the scene.
class FrameSignatureTest : public testing_support::WorldFixture {
public:
    // Builds a small scene with one of each thing the change table touches: camera, sun, texture,
    // material, mesh, sky settings, particles and UI quads. Box and Behind share one mesh and one
    // material, so editing either in place reaches the visible box.
    void SetUp() override {
        world.AddSystem<RenderSettings>();
        world.AddSystem<RenderRegistry>();
        camera = world.CreateObject("Camera");
        camera->transform.SetPosition({0, 2, -10});
        camera->AddComponent<Camera>();
        GameObject* sun = world.CreateObject("Sun");
        sun->transform.SetEulerAngles({50, 30, 0});
        light = sun->AddComponent<Light>();
        texture = TextureGen::Checker(8, 2, {1, 1, 1, 1}, {0, 0, 0, 1});
        material = Material::Make({0.8f, 0.2f, 0.2f, 1}, texture);
        mesh = Mesh::Box({1, 1, 1});
        box = world.CreateObject("Box");
        box->AddComponent<MeshRenderer>(mesh, material);
        // Far behind the camera: outside its view and outside the sun's shadow square.
        behind = world.CreateObject("Behind");
        behind->transform.SetPosition({0, 0, -600});
        behind->AddComponent<MeshRenderer>(mesh, material);
        GameObject* burst = world.CreateObject("Burst");
        // Kept inactive so the basic scene has no particles and stays still; the "particles fired"
        // case switches it on.
        burst->SetActive(false);
        emitter = burst->AddComponent<ParticleEmitter>();
        glyphs = TextureGen::White();
        // The quad holds a raw pointer, so the glyphs member must keep the texture alive as long
        // as the quad is in the list.
        ui.quads.push_back({glyphs.get(), {10, 10, 100, 20}});
        ui.quads.push_back({nullptr, {0, 200, 320, 40}, {0, 0, 1, 1}, {0, 0, 0, 0.5f}});
        // Lets the new objects run for two frames before a test takes its first signature.
        StepFrames(2);
    }

    // Rebuilds the plan from the world on each call, so changes to objects, materials and lights
    // are picked up here. The UI list is passed as it stands, because the tests edit it directly.
    // The size goes to both the plan and the signature.
    FrameSignature Capture(glm::ivec2 size = kSize) {
        plan.Build(world, engine::Vec2(size));
        FrameSignature s;
        s.Capture(plan, ui, size, size);
        return s;
    }

    RenderSettings& Look() { return RenderSettings::Of(world); }

    RenderList plan;
    UiDrawList ui;
    GameObject* camera = nullptr;
    GameObject* box = nullptr;
    GameObject* behind = nullptr;
    Light* light = nullptr;
    ParticleEmitter* emitter = nullptr;
    // Held here as well as by the scene, so that a change can edit the same texture, material or
    // mesh that is being drawn.
    TexturePtr texture, glyphs;
    MaterialPtr material;
    MeshPtr mesh;
};

TEST_F(FrameSignatureTest, AStillSceneSignsTheSameFrameAfterFrame) {
    const FrameSignature first = Capture();
    StepFrames(30);
    EXPECT_TRUE(Capture() == first);
    // Guards against a signature that captured nothing.
    EXPECT_GT(first.SizeBytes(), 0u);
}

// Emptiness stands for "no frame drawn yet", so it must never match: otherwise the first frame, or
// the one after a Clear, could be skipped and the screen left without a picture.
TEST_F(FrameSignatureTest, NoFrameEqualsAnEmptySignature) {
    FrameSignature drawn = Capture();
    const FrameSignature never;
    EXPECT_FALSE(drawn == never);
    // This makes == differ from ordinary equality: an empty signature is not even equal to itself.
    EXPECT_FALSE(never == never) << "two empty signatures say nothing was drawn, not that nothing changed";
    drawn.Clear();
    EXPECT_TRUE(drawn.IsEmpty());
    EXPECT_FALSE(drawn == Capture());
}

// One row of the table: an edit to the scene and whether it must alter the signature. Rows with
// shows set to false matter as much as the others, since a needless difference would redraw a
// still screen.
struct Change {
    std::string name;
    std::function<void(FrameSignatureTest&)> apply;
    bool shows;               // whether the frame on screen would differ
    glm::ivec2 size = kSize;  // the window's size afterwards
};

// GoogleTest finds this by its name and argument types and prints the row's name in failure
// messages instead of raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class FrameSignatureChange : public FrameSignatureTest, public testing::WithParamInterface<Change> {};

// Each row gets a freshly built scene, so the changes do not add up. The first capture comes
// before the edit, and one frame then runs so that components can react to it.
TEST_P(FrameSignatureChange, ChangesTheSignatureExactlyWhenItShows) {
    const FrameSignature before = Capture();
    GetParam().apply(*this);
    StepFrames(1);
    const FrameSignature after = Capture(GetParam().size);
    // Checks both directions at once: a visible change that is missed fails, and so does a hidden
    // change that is noticed.
    EXPECT_EQ(!(after == before), GetParam().shows);
}

using Scene = FrameSignatureTest;

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSignatureChange,
    testing::Values(
        Change{"nothing", [](Scene&) {}, false},
        Change{"camera moved",
               [](Scene& s) {
                   s.camera->transform.SetPosition({0.1f, 2, -10});
               },
               true},
        Change{"camera turned",
               [](Scene& s) {
                   s.camera->transform.SetEulerAngles({0, 1, 0});
               },
               true},
        Change{"camera field of view", [](Scene& s) { s.camera->GetComponent<Camera>()->fieldOfView = 50; }, true},
        Change{"camera clears to a colour",
               [](Scene& s) { s.camera->GetComponent<Camera>()->clearFlags = CameraClear::SolidColor; }, true},
        Change{"visible object moved",
               [](Scene& s) {
                   s.box->transform.SetPosition({0, 0.01f, 0});
               },
               true},
        Change{"visible object hidden", [](Scene& s) { s.box->SetActive(false); }, true},
        Change{"object out of every view moved",
               [](Scene& s) {
                   s.behind->transform.SetPosition({1, 0, -600});
               },
               false},
        Change{"material colour edited in place", [](Scene& s) { s.material->color.g = 0.3f; }, true},
        Change{"material texture scrolled", [](Scene& s) { s.material->mainTextureOffset.x = 0.25f; }, true},
        Change{"material made unlit", [](Scene& s) { s.material->unlit = true; }, true},
        Change{"texture pixels changed", [](Scene& s) { s.texture->MarkChanged(); }, true},
        Change{"mesh edited", [](Scene& s) { s.mesh->MarkChanged(); }, true},
        Change{"sun turned",
               [](Scene& s) {
                   s.light->transform().SetEulerAngles({40, 30, 0});
               },
               true},
        Change{"sun dimmed", [](Scene& s) { s.light->intensity = 0.5f; }, true},
        Change{"fog colour", [](Scene& s) { s.Look().fogColor.r = 0.1f; }, true},
        Change{"ambient light", [](Scene& s) { s.Look().ambientLight.g = 0.9f; }, true},
        Change{"sky colour",
               [](Scene& s) {
                   auto sky = std::make_shared<SkyMaterial>();
                   sky->topColor = {1, 0, 0, 1};
                   s.Look().skybox = sky;
               },
               true},
        Change{"particles fired", [](Scene& s) { s.emitter->gameObject().SetActive(true); }, true},
        Change{"UI text redrawn into its texture", [](Scene& s) { s.glyphs->MarkChanged(); }, true},
        Change{"UI quad faded", [](Scene& s) { s.ui.quads[1].color.a = 0.4f; }, true},
        Change{"UI quad moved", [](Scene& s) { s.ui.quads[0].rect.x = 11; }, true},
        Change{"UI quad clipped",
               [](Scene& s) {
                   s.ui.quads[0].clip = UiRect{0, 0, 50, 50};
               },
               true},
        Change{"UI quad added", [](Scene& s) { s.ui.quads.push_back({}); }, true},
        Change{"window resized", [](Scene&) {}, true, {640, 480}}),
    [](const testing::TestParamInfo<Change>& paramInfo) {
        std::string name;
        for (char c : paramInfo.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
