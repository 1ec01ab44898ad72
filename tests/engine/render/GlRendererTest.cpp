// Renders for real through SDL's offscreen (EGL) driver, which needs no X server, and reads the pixels
// back. Skipped when this machine cannot give a GL 3.3 context at all.
#include "engine/render/GlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PictureCodec.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureGen.h"
#include "engine/render/Window.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using namespace engine::render;

namespace {

struct Rgb {
    int r, g, b;
};

class GlRendererTest : public RenderFixture {
protected:
    static constexpr int kWidth = 320, kHeight = 240;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    std::string savedDriver;
    bool hadDriver = false;

    void SetUp() override {
        // The tests run under the dummy driver; this one needs a real context.
        if (const char* d = std::getenv("SDL_VIDEODRIVER")) {
            hadDriver = true;
            savedDriver = d;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = Window::Create({.width = kWidth, .height = kHeight, .vsync = false, .hidden = true});
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 context on the offscreen driver (libegl1, libegl-mesa0 missing?)";
        renderer = GlRenderer::Create(*window);
        ASSERT_NE(renderer, nullptr) << "the shaders must build on any GL 3.3";
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        if (hadDriver) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
        WorldFixture::TearDown();
    }

    void Draw(const UiDrawList& ui = {}) {
        renderer->Render(world, ui);
        ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(const Camera& cam, Vec3 p) const {
        const Vec3 s = cam.WorldToScreenPoint(p, {kWidth, kHeight});
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static int Luma(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

    // Sky, a white box lit from the left above, a grey ground, a sun that throws the box's shadow to +X.
    Camera* BuildScene() {
        GameObject* sun = world.CreateObject("Sun");
        sun->transform.SetEulerAngles({50, 90, 0});
        sun->AddComponent<Light>();
        world.CreateObject("Box")->AddComponent<MeshRenderer>(Mesh::Box({2, 2, 2}), Material::Make({1, 1, 1, 1}));
        GameObject* ground = world.CreateObject("Ground");
        ground->transform.SetPosition({0, -1, 0});
        auto* g = ground->AddComponent<MeshRenderer>(Mesh::Plane(200, 200), Material::Make({0.6f, 0.6f, 0.6f, 1}));
        g->castShadows = false;
        GameObject* cam = world.CreateObject("Camera");
        cam->transform.SetPosition({0, 1.5f, -7});
        cam->transform.LookAt({0, 0, 0});
        return cam->AddComponent<Camera>();
    }
};

TEST_F(GlRendererTest, SkyLitBoxShadowAndUiQuad) {
    Camera* cam = BuildScene();
    UiDrawList ui;
    ui.quads.push_back({nullptr, {10, 200, 30, 30}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, -1, -1}});
    Draw(ui);

    // Sky at the top: the default sky is blue, brighter towards the horizon.
    const Rgb zenith = At(kWidth / 2, 2);
    EXPECT_GT(zenith.b, zenith.r + 60);
    EXPECT_GT(zenith.b, 180);
    const SkyMaterial& sky = RenderSettings::DefaultSky();
    EXPECT_NEAR(zenith.b, sky.topColor.b * 255, 40);

    // The box's top faces the sun: bright and near white. Its front is edge-on to the sun and gets
    // the sky's ambient alone: darker and bluish, but not black.
    const Rgb top = AtWorld(*cam, {0, 1, -0.5f});
    EXPECT_GT(Luma(top), 180);
    EXPECT_NEAR(top.r, top.b, 40) << "white box, white-ish light";
    const Rgb front = AtWorld(*cam, {0, 0, -1});
    EXPECT_LT(Luma(front) + 40, Luma(top));
    EXPECT_GT(Luma(front), 60);
    EXPECT_GT(front.b, front.r);

    // The sun shines towards +X: ground right of the box is in shadow, left of it is lit.
    const Rgb shadowed = AtWorld(*cam, {1.6f, -1, -0.4f});
    const Rgb lit = AtWorld(*cam, {-1.6f, -1, -0.4f});
    EXPECT_LT(Luma(shadowed) + 30, Luma(lit));

    // The UI quad, opaque red, on top of everything.
    const Rgb quad = At(25, 215);
    EXPECT_GT(quad.r, 250);
    EXPECT_LT(quad.g, 5);
    EXPECT_LT(quad.b, 5);
}

TEST_F(GlRendererTest, FogBlendsFarGeometryIntoTheFogColour) {
    Camera* cam = BuildScene();
    cam->farClipPlane = 500;
    GameObject* far = world.CreateObject("Far");
    far->transform.SetPosition({0, 10, 150});
    far->AddComponent<MeshRenderer>(Mesh::Box({20, 20, 2}), Material::Make({0.1f, 0.1f, 0.1f, 1}));
    RenderSettings& s = RenderSettings::Of(world);
    Draw();
    const Rgb clear = AtWorld(*cam, {0, 10, 149});
    EXPECT_LT(Luma(clear), 60) << "dark without fog";
    // Each mode is a shader of its own: every one must fog the far box and spare the near one.
    struct Case {
        FogMode mode;
        float density;
    };
    for (const Case c :
         {Case{FogMode::Linear, 0}, Case{FogMode::Exponential, 0.03f}, Case{FogMode::ExponentialSquared, 0.02f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        s.fog = true;
        s.fogMode = c.mode;
        s.fogColor = {1.0f, 0.5f, 0.0f, 1};
        s.fogStartDistance = 10;
        s.fogEndDistance = 100;
        s.fogDensity = c.density;
        Draw();
        const Rgb fogged = AtWorld(*cam, {0, 10, 149});
        EXPECT_NEAR(fogged.r, 255, 6);
        EXPECT_NEAR(fogged.g, 128, 6);
        EXPECT_LT(fogged.b, 8);
        EXPECT_GT(Luma(AtWorld(*cam, {0, 1, -0.5f})), 180) << "near things keep their colour";
    }
}

TEST_F(GlRendererTest, UiBlendsAndClipsAndTexturesReuploadOnChange) {
    Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    auto tex = std::make_shared<Texture>(2, 2);
    for (size_t i = 0; i < tex->MutablePixels().size(); i += 4) tex->MutablePixels()[i + 1] = 0;  // magenta
    UiDrawList ui;
    ui.quads.push_back({tex.get(), {0, 0, 100, 100}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, -1, -1}});
    ui.quads.push_back({nullptr, {150, 0, 100, 100}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}, {0, 0, -1, -1}});
    ui.quads.push_back({nullptr, {0, 150, 200, 50}, {0, 0, 1, 1}, {0, 1, 0, 1}, {0, 150, 50, 50}});
    Draw(ui);
    const Rgb magenta = At(50, 50);
    EXPECT_GT(magenta.r, 250);
    EXPECT_LT(magenta.g, 5);
    const Rgb half = At(200, 50);  // white at half opacity over blue
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 255, 3);
    EXPECT_GT(At(25, 175).g, 250) << "inside the clip";
    EXPECT_LT(At(100, 175).g, 5) << "clipped away";

    const size_t cached = renderer->CachedTextureCount();
    for (size_t i = 0; i < tex->MutablePixels().size(); i += 4) {
        tex->MutablePixels()[i] = 0;
        tex->MutablePixels()[i + 1] = 255;
    }
    tex->MarkChanged();
    Draw(ui);
    EXPECT_GT(At(50, 50).g, 250) << "the new version was uploaded";
    EXPECT_EQ(renderer->CachedTextureCount(), cached) << "into the same GL texture";
}

TEST_F(GlRendererTest, SecondCameraDrawsIntoItsViewportOnTop) {
    Camera* main = BuildScene();
    main->depth = 0;
    GameObject* o = world.CreateObject("Effect camera");
    o->transform.SetPosition({0, 0, -50});
    auto* effect = o->AddComponent<Camera>();
    effect->depth = 1;
    effect->clearFlags = CameraClear::SolidColor;
    effect->backgroundColor = {0, 1, 0, 1};
    effect->rect = {0.5f, 0.0f, 0.5f, 0.5f};  // top-right quarter
    Draw();
    const Rgb inset = At(kWidth * 3 / 4, kHeight / 8);
    EXPECT_GT(inset.g, 250);
    EXPECT_LT(inset.r, 5);
    EXPECT_GT(At(kWidth / 4, 2).b, 180) << "the main camera's sky elsewhere";
}

// The GL copy of a UI picture is no larger than the UI ever drew it: drawn whole, it goes up at the
// smallest of its halvings that covers its largest drawing so far, and again, finer, when drawn
// larger; drawn at under 2/3 of that size it gets mipmaps (no shimmer), even where it asked for none;
// drawn from a part of it, it stays whole.
TEST_F(GlRendererTest, UiPicturesAreUploadedNoLargerThanTheUiDrawsThem) {
    auto chain = [](int w, int h, bool mips) {
        size_t bytes = size_t(w) * h * 4;
        while (mips && (w > 1 || h > 1)) {
            w = std::max(w / 2, 1), h = std::max(h / 2, 1);
            bytes += size_t(w) * h * 4;
        }
        return bytes;
    };
    struct Case {
        const char* name;
        int size;
        std::vector<std::pair<UiRect, UiRect>> frames;  // each frame's quads: rect and uv
        size_t bytes;                                   // after the last frame
    };
    const UiRect whole{0, 0, 1, 1};
    const Case cases[] = {
        {"at its size", 200, {{{10, 10, 200, 200}, whole}}, chain(200, 200, false)},
        {"at a quarter", 200, {{{10, 10, 50, 50}, whole}}, chain(50, 50, false)},
        {"at a quarter, then whole",
         200,
         {{{10, 10, 50, 50}, whole}, {{10, 10, 200, 200}, whole}},
         chain(200, 200, false)},
        {"a part of it", 640, {{{0, 0, 320, 240}, {0, 0, 0.5f, 0.5f}}}, chain(640, 640, false)},
    };
    for (const Case& c : cases) {
        auto picture = std::make_shared<Texture>(c.size, c.size);
        picture->mipmaps = false;
        picture->wrap = Texture::Wrap::Clamp;
        const size_t before = renderer->CachedTextureBytes();
        for (const auto& [rect, uv] : c.frames) {
            UiDrawList ui;
            ui.quads.push_back({picture.get(), rect, uv, {1, 1, 1, 1}, {0, 0, -1, -1}});
            Draw(ui);
        }
        EXPECT_EQ(renderer->CachedTextureBytes() - before, c.bytes) << c.name;
    }
    // In one frame at its size and at a fifth: whole, with its mipmaps for the small one.
    auto picture = std::make_shared<Texture>(200, 200);
    picture->mipmaps = false;
    UiDrawList ui;
    ui.quads.push_back({picture.get(), {0, 0, 200, 200}, whole, {1, 1, 1, 1}, {0, 0, -1, -1}});
    ui.quads.push_back({picture.get(), {250, 10, 40, 40}, whole, {1, 1, 1, 1}, {0, 0, -1, -1}});
    const size_t before = renderer->CachedTextureBytes();
    Draw(ui);
    EXPECT_EQ(renderer->CachedTextureBytes() - before, chain(200, 200, true));
}

TEST_F(GlRendererTest, ScreenshotWritesThePngOfTheFrame) {
    BuildScene();
    Draw();
    const std::string path = testing::TempDir() + "skyway_render_shot.png";
    ASSERT_TRUE(renderer->Screenshot(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(png.data(), png.size(), w, h));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    std::string why;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), w, h, rgba.data(), why)) << why;
    // The top row of the PNG is the top of the frame (sky), not the bottom (ground).
    EXPECT_EQ(rgba[2], At(0, 0).b);
    EXPECT_EQ(rgba[0], At(0, 0).r);
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-dir/x.png"));
}

TEST_F(GlRendererTest, ConfettiAndTransparentSurfacesBlendOverTheScene) {
    Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    Draw();
    EXPECT_EQ(Luma(At(kWidth / 2, kHeight / 2)), 0);

    GameObject* fx = world.CreateObject("Confetti");
    fx->transform.SetPosition({0, 0, 6});
    fx->transform.SetEulerAngles({-90, 0, 0});  // fire towards the camera
    auto* e = fx->AddComponent<ParticleEmitter>();
    e->colors = {{1, 1, 0, 1}};
    e->burstCount = 200;
    e->gravity = 0;
    e->Play();
    e->Simulate(0.3f);  // spread out
    Draw();
    int lit = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2)
            if (Rgb c = At(x, y); c.r > 60 && c.g > 60 && c.b < 20) ++lit;
    EXPECT_GT(lit, 100) << "yellow confetti cards cover part of the view";

    e->Clear();
    auto glass = Material::Make({1, 1, 1, 0.5f});
    glass->transparent = true;
    glass->unlit = true;
    GameObject* pane = world.CreateObject("Pane");
    pane->transform.SetPosition({0, 0, 5});
    pane->AddComponent<MeshRenderer>(Mesh::Quad(20, 20), glass);
    Draw();
    EXPECT_NEAR(At(kWidth / 2, kHeight / 2).r, 128, 4) << "half of white over black";
}

TEST_F(GlRendererTest, MeshesUploadOnceAndAgainOnlyWhenEdited) {
    MeshPtr shared = Mesh::Box({1, 1, 1});
    world.CreateObject("Camera")->transform.SetPosition({0, 0, -10});
    world.Find("Camera")->AddComponent<Camera>();
    for (int i = 0; i < 50; ++i) {
        GameObject* o = world.CreateObject("Piece");
        o->transform.SetPosition({float(i % 10) - 5, float(i / 10) - 2, 0});
        o->AddComponent<MeshRenderer>(shared, Material::Make({1, 1, 1, 1}));
    }
    Draw();
    // The sky dome is the other cached mesh.
    EXPECT_EQ(renderer->CachedMeshCount(), 2u);
    shared->SetColor({1, 0, 0, 1});
    Draw();
    EXPECT_EQ(renderer->CachedMeshCount(), 2u);
    const Rgb c = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, c.g + 40) << "the edited colours are drawn";
}

TEST_F(GlRendererTest, AStillFrameIsNotDrawnAgainUntilSomethingOnItChanges) {
    Camera* cam = BuildScene();
    UiDrawList ui;
    auto label = TextureGen::White();
    ui.quads.push_back({label.get(), {10, 10, 60, 20}});
    StepFrames(1);
    EXPECT_TRUE(renderer->RenderIfChanged(world, ui)) << "the first frame is always drawn";
    StepFrames(5);
    EXPECT_FALSE(renderer->RenderIfChanged(world, ui)) << "a still scene shows the frame on screen";
    EXPECT_GT(renderer->Stats().visibleItems, 0) << "the plan is still made, to know";

    cam->transform().SetPosition({0, 1.5f, -6.9f});
    StepFrames(1);
    EXPECT_TRUE(renderer->RenderIfChanged(world, ui)) << "the camera moved";
    EXPECT_FALSE(renderer->RenderIfChanged(world, ui));

    label->MarkChanged();  // new text in the label's texture
    EXPECT_TRUE(renderer->RenderIfChanged(world, ui)) << "the UI changed";
    EXPECT_FALSE(renderer->RenderIfChanged(world, ui));

    renderer->Invalidate();  // the window was exposed: its pixels are gone
    EXPECT_TRUE(renderer->RenderIfChanged(world, ui));
    EXPECT_FALSE(renderer->RenderIfChanged(world, ui));

    // A plain Render always draws (a screenshot reads the frame back) and counts as the frame drawn.
    renderer->Render(world, ui);
    EXPECT_FALSE(renderer->RenderIfChanged(world, ui));
}

TEST_F(GlRendererTest, AFrameThatChangesOnlyItsUiCopiesTheStillSceneBack) {
    Camera* cam = BuildScene();
    UiDrawList ui;
    auto white = TextureGen::White();
    ui.quads.push_back({white.get(), {10, 10, 60, 20}, {0, 0, 1, 1}, {1, 0, 0, 1}});
    StepFrames(1);
    Draw(ui);
    const Rgb sceneBefore = At(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(renderer->Stats().sceneReused) << "a new scene is drawn";
    renderer->Render(world, ui);
    EXPECT_FALSE(renderer->Stats().sceneReused) << "nothing kept yet: drawn again, and kept";

    ui.quads.back().color = {0, 1, 0, 1};  // a pulsing button: only the UI moves
    Draw(ui);
    EXPECT_TRUE(renderer->Stats().sceneReused);
    const Rgb scene = At(kWidth / 2, kHeight / 2), button = At(40, 20);
    EXPECT_EQ(scene.r, sceneBefore.r);
    EXPECT_EQ(scene.g, sceneBefore.g);
    EXPECT_EQ(scene.b, sceneBefore.b);
    EXPECT_GT(button.g, 200) << "the UI is drawn over the copy";
    EXPECT_LT(button.r, 60);

    // A second quad elsewhere that stays put, and the first one pulsing again: only the first one's
    // part of the window is drawn, and the picture is the same as a whole redraw.
    ui.quads.push_back({white.get(), {200, 120, 40, 40}, {0, 0, 1, 1}, {0, 0, 1, 0.5f}});
    Draw(ui);
    Draw(ui);
    ui.quads.front().color = {1, 1, 0, 1};
    Draw(ui);
    EXPECT_TRUE(renderer->Stats().sceneReused);
    EXPECT_LT(renderer->Stats().uiRedrawnPixels, 70 * 30) << "the changed quad's rectangle, not the window";
    const std::vector<uint8_t> partial = pixels;
    renderer->Invalidate();
    Draw(ui);
    EXPECT_EQ(renderer->Stats().uiRedrawnPixels, kWidth * kHeight);
    EXPECT_EQ(partial, pixels) << "a partial redraw gives the whole redraw's picture";

    cam->transform().SetPosition({0, 1.5f, -6.9f});
    StepFrames(1);
    renderer->Render(world, ui);
    EXPECT_FALSE(renderer->Stats().sceneReused) << "the camera moved";
    renderer->Invalidate();
    renderer->Render(world, ui);
    EXPECT_FALSE(renderer->Stats().sceneReused) << "after the window lost its pixels";
}

TEST_F(GlRendererTest, FarTexturedSurfacesSampleTheirMipmaps) {
    // A fine black and white checker seen from far away averages to grey; a missing or incomplete
    // mipmap chain would show the texture's own texels (or black).
    auto checker = Material::Make({1, 1, 1, 1}, TextureGen::Checker(256, 128, {1, 1, 1, 1}, {0, 0, 0, 1}));
    checker->unlit = true;
    GameObject* wall = world.CreateObject("Wall");
    wall->transform.SetPosition({0, 0, 200});
    wall->AddComponent<MeshRenderer>(Mesh::Quad(40, 40), checker);
    GameObject* cam = world.CreateObject("Camera");
    cam->AddComponent<Camera>();
    Draw();
    int lo = 255, hi = 0;
    for (int dx = -10; dx <= 10; ++dx) {
        const int l = Luma(At(kWidth / 2 + dx, kHeight / 2));
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    EXPECT_GT(lo, 90);
    EXPECT_LT(hi, 165);
}

}  // namespace

namespace {

// At half the resolution the scene is the same picture, only softer, and the UI over it stays at the
// window's own pixels: a quad's edge falls between the same two pixels as at full resolution.
TEST_F(GlRendererTest, AScaledSceneLooksTheSameUnderAUiAtTheWindowsResolution) {
    BuildScene();
    UiDrawList ui;
    ui.quads.push_back({nullptr, {11, 201, 30, 30}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, -1, -1}});
    Draw(ui);
    const std::vector<uint8_t> full = pixels;
    renderer->SetRenderScale(0.5f);
    EXPECT_EQ(renderer->SceneSize(), glm::ivec2(kWidth / 2, kHeight / 2));
    Draw(ui);
    double difference = 0;
    for (size_t i = 0; i < full.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) difference += std::abs(int(full[i + c]) - int(pixels[i + c]));
    EXPECT_LT(difference / static_cast<double>(full.size() / 4 * 3), 6.0) << "mean difference per channel";
    EXPECT_GT(difference, 0) << "drawn smaller, not the same pixels";
    for (const int x : {10, 11, 40, 41}) {
        const Rgb p = At(x, 215);
        const bool inside = x == 11 || x == 40;
        EXPECT_EQ(p.r == 255 && p.g == 0 && p.b == 0, inside) << "column " << x;
    }
    renderer->SetRenderScale(1);
    EXPECT_EQ(renderer->SceneSize(), glm::ivec2(kWidth, kHeight));
}

// The GL's own time of a frame that drew its scene arrives once, a frame or two later; a frame
// that reuses its still scene is not timed.
TEST_F(GlRendererTest, TheGlTimesAFrameThatDrawsItsSceneAndSaysSoOnce) {
    renderer = GlRenderer::Create(*window, {.timerOnSoftwareRasteriser = true});
    ASSERT_NE(renderer, nullptr);
    if (!renderer->HasGpuTimer()) GTEST_SKIP() << "this GL has no timer queries";
    BuildScene();
    EXPECT_FALSE(renderer->TakeGpuFrameMs()) << "nothing drawn yet";
    // Results are read as a later frame that draws its scene starts.
    std::optional<double> ms;
    for (int frame = 0; frame < 4 && !ms; ++frame) {
        ASSERT_TRUE(renderer->RenderIfChanged(world, {}, true));
        renderer->Finish();
        ms = renderer->TakeGpuFrameMs();
    }
    ASSERT_TRUE(ms);
    EXPECT_GT(*ms, 0.0);
    EXPECT_LT(*ms, 1000.0);
    EXPECT_FALSE(renderer->TakeGpuFrameMs()) << "each result is given once";
}

}  // namespace
