#pragma once
// OpenGL 3.3 core renderer (ES 3.0-compatible shaders). Per camera: a sun shadow map, instanced
// opaque batches lit by one directional light and a sky/ground ambient, the gradient sky behind
// them, particles and transparent batches, per-fragment fog; then the UI quads blended on top.
// Meshes and textures are uploaded once and again only when their version changes.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/FrameSignature.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class Window;
class GlProgram;

struct GlRendererDesc {
    // 1024 over the 50 m shadowed square is ~5 cm a texel; 2048 costs ~10 ms more a frame on llvmpipe.
    int shadowMapSize = 1024;
    // Bilinear shadow comparisons: smoother shadow edges for about half the pixel cost again on
    // llvmpipe; a GPU build turns it on.
    bool softShadows = false;
    // Sharper road texture at grazing angles. Cheap on GPUs, very dear on a software rasteriser: off
    // by default, a phone build turns it on.
    float anisotropy = 1.0f;
    // Benchmarks: wait for the rasteriser after each stage, so a stage's time includes drawing its
    // pixels and not only handing the work over (it costs the overlap between stages).
    bool finishStages = false;
    // The GL times its frames with timer queries where it has them, except on a software rasteriser:
    // there a query in a batch of work costs it its fast path for plain textured rectangles (about 3
    // ms a frame at 2400x1080), and the wall clock measures the same work. Tests turn them on.
    bool timerOnSoftwareRasteriser = false;
};

// Milliseconds the last drawn frame spent in each stage on this thread. GL only queues work: the
// pixels are drawn later, mostly while the window presents, unless GlRendererDesc::finishStages.
struct GlFrameTimes {
    double plan = 0;    // draw plan and frame signature (also spent on frames that are not drawn)
    double shadow = 0;  // sun shadow map
    double opaque = 0;  // lit meshes
    double sky = 0;
    double blended = 0;  // particles and transparent meshes
    double upscale = 0;  // the scene drawn smaller, scaled up to the window
    double ui = 0;
    double Scene() const { return shadow + opaque + sky + blended; }
};

class GlRenderer : public Renderer {
public:
    // nullptr (with a log line) when the shaders do not build on this GL.
    static std::unique_ptr<GlRenderer> Create(Window& window, const GlRendererDesc& desc = {});
    ~GlRenderer() override;

    void Render(World& world, const UiDrawList& ui) override;
    // Plans the frame and draws it unless it would show exactly what the last drawn frame shows (see
    // FrameSignature) and `evenIfUnchanged` is false; true when it drew, and the window should present.
    // A scene loaded since the last call has not had its first frame yet (its pages open and its
    // cameras find their targets there): that frame is not drawn, so the last picture stays on screen
    // until the new scene's first frame is ready, never a black or half-built one between scenes.
    bool RenderIfChanged(World& world, const UiDrawList& ui, bool evenIfUnchanged = false);
    // The next RenderIfChanged draws even an unchanged frame (the window was exposed or resized).
    void Invalidate() { drawn_.Clear(); }
    const GlFrameTimes& Times() const { return times_; }
    // Whether the GL times its own work (desktop GL's GL_TIME_ELAPSED queries; see GlRendererDesc).
    bool HasGpuTimer() const { return gpuTimer_.available; }
    // The GL's milliseconds for a frame that drew its scene, once, as soon as the GL has it (a frame
    // or two after it was drawn: the query is never waited for); nullopt until then.
    std::optional<double> TakeGpuFrameMs();
    // The share of the window's width and height the 3D scene is drawn at (clamped to 0.25..1). The
    // scene is drawn into a target of its own (unless the window is multisampled and the scale is 1),
    // scaled up to the window with bilinear filtering, and the UI is drawn over it at the window's
    // resolution.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    // The scene's size in pixels at the current scale.
    glm::ivec2 SceneSize() const;
    // Texels per side of the sun's shadow map (256..8192), made again at once.
    void SetShadowMapSize(int size);
    // Waits until the GL has drawn everything asked of it so far.
    void Finish();
    int ShadowMapSize() const { return desc_.shadowMapSize; }
    bool Screenshot(const std::string& path) override;
    bool IsHeadless() const override { return false; }

    // The back buffer as RGBA rows from the top; false when it cannot be read.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // The GL context was lost and a new one is current: every GL object of the old one is forgotten
    // (not deleted: their names are void) and made again, meshes and textures as they are next drawn.
    // False (logged) when the shaders do not build on the new context.
    bool RecreateGlObjects();
    // Low memory: the GL copies of meshes and textures not drawn in the last frame are deleted (they
    // are uploaded again if drawn). Returns how many of each went.
    std::pair<size_t, size_t> DropUnusedGlObjects();
    size_t CachedMeshCount() const { return meshes_.size(); }
    size_t CachedTextureCount() const { return textures_.size(); }
    // The bytes of the GL copies of textures, all their levels.
    size_t CachedTextureBytes() const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        int halvings = 0;      // levels left out above the uploaded one (see TextureUse)
        bool mips = false;     // uploaded with its mipmaps
        bool anyPart = false;  // drawn from part of it: never uploaded smaller
        Vec2 largest{0};       // the largest the UI has drawn it, in pixels
        size_t bytes = 0;
    };
    // How the UI draws a texture in a frame, for its upload. One drawn whole (never a part of it) is
    // uploaded at the smallest of its halvings that still covers the largest it was ever drawn (a
    // larger drawing uploads it again, finer); one drawn at under 2/3 of the size it was uploaded at
    // gets mipmaps, even where it asked for none.
    struct TextureUse {
        Vec2 largest{0}, smallest{0};  // on-screen size of the whole texture; 0: not drawn by the UI
        bool part = false;
    };
    struct MeshProgram;
    struct Programs;

    GlRenderer(Window& window, const GlRendererDesc& desc);
    bool Init();
    // The mesh program for a fog mode (0 off, 1 linear, 2 exp, 3 exp2), shadows and a texture; nullptr
    // (logged once) when it does not build.
    MeshProgram* MeshVariant(int fogMode, bool shadows, bool textured);
    GpuMesh& Upload(const Mesh& mesh);
    unsigned TextureFor(const Texture* texture);  // drawn in the scene: as it is
    unsigned TextureFor(const Texture* texture, TextureUse use);
    void UploadInstances(const CameraPass& pass, const std::vector<uint32_t>& order);
    void PointInstances(uint32_t first);
    void RenderShadow(const CameraPass& pass);
    void RenderPass(const CameraPass& pass, Vec2 scale, int drawableHeight);
    struct PassDraw;
    void BeginPassTarget(const CameraPass& pass, Vec2 scale, int drawableHeight);
    const MeshProgram* UsePassProgram(PassDraw& draw, bool textured, bool shadowed, bool fogged);
    void DrawBatches(PassDraw& draw, const std::vector<DrawBatch>& batches);
    void RenderSky(const CameraPass& pass);
    void RenderParticles(const CameraPass& pass);
    // Within `limit` (window pixels, as UiChange gives them) when given.
    void RenderUi(const UiDrawList& ui, Vec2 windowSize, Vec2 scale, int drawableHeight,
                  const glm::ivec4* limit = nullptr);
    void Plan(World& world, const UiDrawList& ui);
    void Draw(const UiDrawList& ui);
    // A copy of the window's pixels. The 3D scene is copied before the UI goes over it, so a frame that
    // changes only the UI (a pulsing button over a still menu) copies it back instead of rasterising the
    // scene again; the whole picture is copied too, so such a frame redraws only where the UI changed.
    struct FrameCopy {
        unsigned fbo = 0, texture = 0;
        glm::ivec2 size{0, 0};
        bool valid = false;
    };
    void CopyWindow(FrameCopy& copy, glm::ivec2 size);
    void CopyWindowPart(const FrameCopy& copy, glm::ivec4 rect);  // into a copy of the window's size
    void PasteCopy(const FrameCopy& copy, glm::ivec4 rect);
    void DeleteCopy(FrameCopy& copy);
    // The scene's own target at `size` (colour texture and depth), bound; false when it cannot be had.
    bool BindSceneTarget(glm::ivec2 size);
    void UpscaleScene(glm::ivec2 drawable);
    // The window pixels (x, y from the bottom, w, h) where `ui` differs from the UI drawn last; nullopt
    // when it is most of the window or cannot be told.
    std::optional<glm::ivec4> UiChange(const UiDrawList& ui, Vec2 scale, glm::ivec2 drawable) const;
    void KeepUi(const UiDrawList& ui);
    void EndStage(double& stage);
    void Evict(uint64_t keepFrames);

    Window& window_;
    GlRendererDesc desc_;
    std::unique_ptr<Programs> programs_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    TexturePtr white_;
    MeshPtr skyDome_;
    unsigned instanceVbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned streamVao_ = 0, streamVbo_ = 0;  // particles
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    FrameCopy sceneCopy_;  // the 3D scene of the frame drawn last, without its UI
    struct SceneTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        glm::ivec2 size{0, 0};
        bool failed = false;      // incomplete on this GL: the scene is drawn into the window
        bool bgraFailed = false;  // not with blue-first texels: with the plain order
    } sceneTarget_;
    unsigned passTarget_ = 0;  // the framebuffer the camera passes draw into
    float renderScale_ = 1.0f;
    FrameCopy frameCopy_;  // the whole frame drawn last, while its scene stands still
    // The UI drawn last, with its textures' ids and versions (its pointers are never followed).
    std::vector<UiQuad> keptUi_;
    std::vector<std::pair<uint64_t, uint64_t>> keptUiTextures_;
    bool canKeepScene_ = false;  // a single-sampled window, which a copy can be blitted back to
    bool windowMultisampled_ = false;
    std::vector<Mat4> instanceScratch_;
    std::vector<float> vertexScratch_;
    std::vector<uint8_t> mipScratch_;
    // Queries in flight one after another, the oldest read when the GL has its result.
    struct GpuTimer {
        static constexpr int kQueries = 4;
        unsigned queries[kQueries] = {};
        int oldest = 0, inFlight = 0;
        bool available = false;
        bool pending = false;  // the frame being drawn is to be timed from its first clear
        bool timing = false;   // a query is open for the frame being drawn
        std::optional<double> result;
    } gpuTimer_;
    void ReadGpuTimer();
    void BeginGpuTimer();
    void EndGpuTimer();
    FrameSignature planned_, drawn_;
    GlFrameTimes times_;
    std::chrono::steady_clock::time_point stageStart_;
    uint64_t frame_ = 0;
    uint64_t sceneLoadsSeen_ = 0;
    int glErrorsLogged_ = 0;
    bool hasAnisotropy_ = false;
};

}  // namespace engine::render
