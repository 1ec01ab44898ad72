#pragma once
// The frame's draw plan, built on the CPU from the scene: cameras in draw order with their matrices,
// the visible meshes of each camera sorted and grouped into batches of one mesh and one material
// (instanced draws), the shadow caster set of the sun, and the particles. The GL renderer executes it;
// the null renderer builds the same plan and stops there, so both walk the scene the same way.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class World;
}

namespace engine::render {

class ParticleEmitter;
class RenderSettings;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // never null: a default material stands in
    Mat4 model{1.0f};
    Vec3 center{0};  // world bounding sphere
    float radius = 0;
    bool castShadows = true;
    Mesh* deferred = nullptr;  // the mesh, while it is still to be made (on its first draw)
};

// Consecutive entries [first, first + count) of a pass's draw order that share mesh and material,
// and whether their pixels need the shadow lookup and the fog.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
    // False when every instance lies wholly outside the shadowed square, where the shader's fade
    // leaves it in full sun anyway.
    bool shadowed = true;
    // False when every instance lies wholly nearer than linear fog's start, where the fog factor is 1.
    bool fogged = true;
};

struct ShadowPlan {
    bool enabled = false;
    Mat4 viewProjection{1.0f};    // world to light clip space
    Mat4 lightRotation{1.0f};     // world to the light's axes (x, y across the square, z along the light)
    Vec2 center{0};               // of the shadowed square, in the light's axes
    float extent = 0;             // half size of the shadowed square, metres
    Vec2 depthRange{0};           // near and far ends of the shadowed volume along the light's z
    std::vector<uint32_t> order;  // caster item indices, sorted by mesh
    std::vector<DrawBatch> batches;
};

struct CameraPass {
    const Camera* camera = nullptr;
    CameraClear clear = CameraClear::Sky;
    Vec4 background{0};
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    float farClip = 1000;
    Vec4 viewport{0};             // pixels: x, y from the top-left, width, height
    std::vector<uint32_t> order;  // item indices: opaque batches first, then transparent ones
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    std::vector<const ParticleEmitter*> emitters;
    ShadowPlan shadow;
};

struct LightState {
    bool present = false;
    Vec3 direction{0, -1, 0};  // travel direction of the light
    Vec3 color{1};
    float intensity = 0;
    bool castShadows = false;
    float shadowStrength = 0;
};

struct RenderStats {
    int cameras = 0;       // passes drawn
    int items = 0;         // mesh renderers in the scene that could draw
    int visibleItems = 0;  // summed over passes, after culling
    int batches = 0;       // instanced draw calls of meshes, all passes
    int shadowCasters = 0;
    int shadowBatches = 0;
    int particles = 0;
    int uiQuads = 0;
    bool sceneReused = false;  // the frame drawn last copied its 3D scene from the one before
    int uiRedrawnPixels = 0;   // window pixels the UI was drawn over in the frame drawn last
    int triangles = 0;         // meshes only, all passes
};

class RenderList {
public:
    float shadowDistance = 50.0f;  // metres in front of the camera that get sun shadows
    int shadowMapSize = 1024;      // texels per side; the shadowed square snaps to whole texels

    void Build(World& world, Vec2 targetSize);

    const std::vector<DrawItem>& Items() const { return items_; }
    const std::vector<CameraPass>& Passes() const { return passes_; }
    const LightState& Sun() const { return light_; }
    const RenderSettings& Settings() const { return *settings_; }
    const RenderStats& Stats() const { return stats_; }
    void NoteUi(int quads) { stats_.uiQuads = quads; }
    void NoteSceneReused(bool reused) { stats_.sceneReused = reused; }
    void NoteUiRedrawn(int pixels) { stats_.uiRedrawnPixels = pixels; }

    static const Material& DefaultMaterial();

private:
    void BuildPass(CameraPass& pass, const Camera& camera, Vec2 targetSize);
    void PlanShadow(CameraPass& pass);
    // Which items need the shadow lookup and the fog in this pass (kItemShadowed, kItemFogged).
    void ClassifyItems(const CameraPass& pass);
    void MakeDeferred(uint32_t item);
    void Batch(const std::vector<uint32_t>& order, uint32_t begin, uint32_t end, std::vector<DrawBatch>& out) const;

    std::vector<DrawItem> items_;
    std::vector<const ParticleEmitter*> emitters_;
    std::vector<CameraPass> passes_;
    std::vector<uint32_t> scratch_;
    std::vector<uint8_t> itemFlags_;  // per item, for the pass being built
    LightState light_;
    const RenderSettings* settings_ = nullptr;
    RenderStats stats_;
};

}  // namespace engine::render
