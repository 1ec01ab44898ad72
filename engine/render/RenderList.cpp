#include "engine/render/RenderList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine::render {
namespace {

struct Frustum {
    std::array<Vec4, 6> planes;
    explicit Frustum(const Mat4& m) {
        const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
        const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
        const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
        const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    bool Sees(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

constexpr uint8_t kItemShadowed = 1, kItemFogged = 2;

float MaxScale(const Mat4& m) {
    return std::sqrt(std::max(
        {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace

const Material& RenderList::DefaultMaterial() {
    static const Material m{};
    return m;
}

void RenderList::Build(World& world, Vec2 targetSize) {
    items_.clear();
    emitters_.clear();
    stats_ = {};
    settings_ = &RenderSettings::Of(world);

    light_ = {};
    if (const Light* l = Light::Main(world)) {
        light_.present = true;
        light_.direction = l->Direction();
        light_.color = l->color;
        light_.intensity = l->intensity;
        light_.castShadows = l->castShadows && l->shadowStrength > 0;
        light_.shadowStrength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
    }

    const RenderRegistry& registry = RenderRegistry::Of(world);
    for (const Ref<MeshRenderer>& ref : registry.Renderers()) {
        const MeshRenderer* r = ref.Get();
        if (!r || !r->mesh || (r->mesh->IsMade() && r->mesh->indices.empty())) continue;
        DrawItem item;
        item.mesh = r->mesh.get();
        if (!r->mesh->IsMade()) item.deferred = r->mesh.get();
        item.material = r->material ? r->material.get() : &DefaultMaterial();
        item.model = r->ModelMatrix();
        const Bounds& b = item.mesh->GetBounds();
        item.center = Vec3(item.model * Vec4(b.Center(), 1));
        item.radius = glm::length(b.Extents()) * MaxScale(item.model);
        item.castShadows = r->castShadows;
        items_.push_back(item);
    }
    stats_.items = static_cast<int>(items_.size());
    for (const ParticleEmitter* e : registry.All<ParticleEmitter>())
        if (!e->Particles().empty()) emitters_.push_back(e);

    // A camera that clears the whole target hides every camera drawn before it: start there.
    std::vector<Camera*> cameras = Camera::InDrawOrder(world);
    size_t start = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Camera& c = *cameras[i];
        const bool full = c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.z >= 1 && c.rect.y + c.rect.w >= 1;
        if (full && (c.clearFlags == CameraClear::Sky || c.clearFlags == CameraClear::SolidColor)) start = i;
    }
    passes_.resize(cameras.size() - std::min(start, cameras.size()));
    for (size_t i = start; i < cameras.size(); ++i) BuildPass(passes_[i - start], *cameras[i], targetSize);
    stats_.cameras = static_cast<int>(passes_.size());
}

// This frame keeps the stand-in bounds it was culled with; the next one has the mesh's own.
void RenderList::MakeDeferred(uint32_t item) {
    DrawItem& it = items_[item];
    if (!it.deferred) return;
    it.deferred->Make();
    it.deferred = nullptr;
}

void RenderList::Batch(const std::vector<uint32_t>& order, uint32_t begin, uint32_t end,
                       std::vector<DrawBatch>& out) const {
    for (uint32_t i = begin; i < end; ++i) {
        const DrawItem& it = items_[order[i]];
        const uint8_t flags = itemFlags_[order[i]];
        const bool shadowed = flags & kItemShadowed, fogged = flags & kItemFogged;
        if (!out.empty() && out.back().mesh == it.mesh && out.back().material == it.material &&
            out.back().shadowed == shadowed && out.back().fogged == fogged &&
            out.back().first + out.back().count == i) {
            ++out.back().count;
        } else {
            out.push_back({it.mesh, it.material, i, 1, shadowed, fogged});
        }
    }
}

void RenderList::BuildPass(CameraPass& pass, const Camera& camera, Vec2 targetSize) {
    pass.camera = &camera;
    pass.clear = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.viewport = {camera.rect.x * targetSize.x, camera.rect.y * targetSize.y, camera.rect.z * targetSize.x,
                     camera.rect.w * targetSize.y};
    const float aspect = pass.viewport.z / std::max(pass.viewport.w, 1.0f);
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(aspect);
    pass.viewProjection = pass.projection * pass.view;
    pass.position = camera.transform().Position();
    pass.forward = glm::normalize(camera.transform().Forward());
    pass.farClip = camera.farClipPlane;

    const Frustum frustum(pass.viewProjection);
    pass.order.clear();
    pass.opaque.clear();
    pass.transparent.clear();
    scratch_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        if (!frustum.Sees(it.center, it.radius)) continue;
        MakeDeferred(i);
        (it.material->transparent ? scratch_ : pass.order).push_back(i);
    }
    PlanShadow(pass);
    ClassifyItems(pass);
    // Opaque: grouped by material, then mesh, so state changes are few and instancing finds runs.
    // Huge items (the ground, backdrops) go last, so the depth test spares most of their pixels.
    // Before the rest, those out of the sun's shadowed square: the first draw that reads the shadow
    // map waits for it to be drawn (on a software rasteriser), and these are worked on meanwhile.
    const float huge = std::min(300.0f, pass.farClip * 0.5f);
    std::sort(pass.order.begin(), pass.order.end(), [this, huge](uint32_t a, uint32_t b) {
        const DrawItem &x = items_[a], &y = items_[b];
        const bool hx = x.radius > huge, hy = y.radius > huge;
        if (hx != hy) return hy;
        const uint8_t fx = itemFlags_[a], fy = itemFlags_[b];
        if ((fx & kItemShadowed) != (fy & kItemShadowed)) return (fy & kItemShadowed) != 0;
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (fx != fy) return fx < fy;
        return a < b;
    });
    // Transparent: far to near along the view axis.
    std::sort(scratch_.begin(), scratch_.end(), [this, &pass](uint32_t a, uint32_t b) {
        const float da = glm::dot(items_[a].center - pass.position, pass.forward);
        const float db = glm::dot(items_[b].center - pass.position, pass.forward);
        return da != db ? da > db : a < b;
    });
    const uint32_t opaqueCount = static_cast<uint32_t>(pass.order.size());
    pass.order.insert(pass.order.end(), scratch_.begin(), scratch_.end());
    Batch(pass.order, 0, opaqueCount, pass.opaque);
    Batch(pass.order, opaqueCount, static_cast<uint32_t>(pass.order.size()), pass.transparent);

    pass.emitters.clear();
    for (const ParticleEmitter* e : emitters_) {
        pass.emitters.push_back(e);
        stats_.particles += static_cast<int>(e->Particles().size());
    }

    stats_.visibleItems += static_cast<int>(pass.order.size());
    stats_.batches += static_cast<int>(pass.opaque.size() + pass.transparent.size());
    for (uint32_t i : pass.order) stats_.triangles += static_cast<int>(items_[i].mesh->TriangleCount());
}

namespace {

// The sun's shadowed volume in world space, widened by `rim` across and `depthMargin` along the light:
// its axes (the rows of the light's rotation), half sizes and centre. Worked out once a pass.
struct ShadowVolume {
    Vec3 axes[3];
    Vec3 half;
    Vec3 center;
    ShadowVolume(const ShadowPlan& s, float rim, float depthMargin) {
        const glm::mat3 rows = glm::transpose(glm::mat3(s.lightRotation));
        for (int i = 0; i < 3; ++i) axes[i] = rows[i];
        half = {rim, rim, 0.5f * (s.depthRange.y - s.depthRange.x) + depthMargin};
        // The rotation's inverse is its transpose (it looks from the origin: no translation).
        center = rows * Vec3(s.center.x, s.center.y, 0.5f * (s.depthRange.x + s.depthRange.y));
    }
};

// Whether an item's box (its mesh's bounds, placed by its model matrix) may reach into the volume.
// Separating axes: the volume's three and the box's three; a sphere says too often "maybe" for a flat
// piece as big as the sea, which lies wholly below the volume. Conservative: true where it cannot tell.
bool Overlaps(const DrawItem& it, const ShadowVolume& v) {
    const Bounds& b = it.mesh->GetBounds();
    const Vec3 extents = b.Extents();
    const Vec3 center = Vec3(it.model * Vec4(b.Center(), 1));
    Vec3 columns[3], directions[3];
    for (int i = 0; i < 3; ++i) {
        directions[i] = Vec3(it.model[i]);
        columns[i] = directions[i] * extents[i];
    }
    auto separated = [&](const Vec3& axis) {
        const float boxHalf = std::abs(glm::dot(columns[0], axis)) + std::abs(glm::dot(columns[1], axis)) +
                              std::abs(glm::dot(columns[2], axis));
        const float volumeHalf = v.half.x * std::abs(glm::dot(v.axes[0], axis)) +
                                 v.half.y * std::abs(glm::dot(v.axes[1], axis)) +
                                 v.half.z * std::abs(glm::dot(v.axes[2], axis));
        return std::abs(glm::dot(center - v.center, axis)) > boxHalf + volumeHalf;
    };
    for (const Vec3& a : v.axes)
        if (separated(a)) return false;
    for (const Vec3& d : directions) {
        const float length = glm::length(d);
        if (length > 1e-6f && separated(d / length)) return false;
    }
    return true;
}

}  // namespace

void RenderList::ClassifyItems(const CameraPass& pass) {
    itemFlags_.assign(items_.size(), kItemShadowed | kItemFogged);
    const ShadowPlan& s = pass.shadow;
    // The shader fades the shadow out towards the square's rim and has none past it: an item wholly
    // past the rim, by more than the lookups' normal offset (two texels) and a margin for rounding,
    // is in full sun.
    const float rim = s.extent * 1.01f + 4.0f * 2.0f * s.extent / static_cast<float>(std::max(shadowMapSize, 1));
    // Linear fog is nil up to its start; a margin for the shader's rounding of the factor.
    const bool linearFog = settings_->fog && settings_->fogMode == FogMode::Linear;
    const float fogFree = settings_->fogStartDistance * 0.99f - 0.01f;
    // Past either end of the volume a lookup finds full sun too (nothing nearer the sun than its near
    // end casts; past the far end the fade is complete).
    const ShadowVolume volume(s, rim, 0.01f * (s.depthRange.y - s.depthRange.x) + (rim - s.extent));
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        uint8_t flags = 0;
        // Unlit surfaces take no sunlight, so a shadow has nothing to take away.
        if (s.enabled && !it.material->unlit) {
            const Vec3 lc = Vec3(s.lightRotation * Vec4(it.center, 1));
            const bool outside =
                std::abs(lc.x - s.center.x) > rim + it.radius || std::abs(lc.y - s.center.y) > rim + it.radius;
            if (!outside && Overlaps(it, volume)) flags |= kItemShadowed;
        }
        if (linearFog && glm::length(it.center - pass.position) + it.radius > fogFree) flags |= kItemFogged;
        if (!linearFog && settings_->fog) flags |= kItemFogged;
        itemFlags_[i] = flags;
    }
}

// The sun's shadow covers a square around the part of the view nearest the camera. The square is
// snapped to whole shadow-map texels in light space, so shadow edges do not crawl as the camera moves.
void RenderList::PlanShadow(CameraPass& pass) {
    ShadowPlan& s = pass.shadow;
    s.order.clear();
    s.batches.clear();
    s.enabled = light_.present && light_.castShadows && pass.clear != CameraClear::DepthOnly;
    if (!s.enabled) return;

    const float distance = std::min(shadowDistance, pass.farClip);
    const float radius = distance * 0.55f;
    const Vec3 focus = pass.position + pass.forward * (distance * 0.45f);
    const Vec3 dir = glm::normalize(light_.direction);
    const Vec3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
    const Mat4 lightRotation = glm::lookAtLH(Vec3(0), dir, up);

    const float texel = 2.0f * radius / static_cast<float>(std::max(shadowMapSize, 1));
    Vec3 c = Vec3(lightRotation * Vec4(focus, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters well above the view (pillars, a helicopter) still throw shadows into it.
    const float depthBehind = radius + 80.0f, depthAhead = radius + 30.0f;
    const Mat4 projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - depthBehind, c.z + depthAhead);
    s.viewProjection = projection * lightRotation;
    s.lightRotation = lightRotation;
    s.center = {c.x, c.y};
    s.extent = radius;
    s.depthRange = {c.z - depthBehind, c.z + depthAhead};

    for (uint32_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        if (!it.castShadows || it.material->transparent) continue;
        const Vec3 lc = Vec3(lightRotation * Vec4(it.center, 1));
        if (std::abs(lc.x - c.x) > radius + it.radius || std::abs(lc.y - c.y) > radius + it.radius) continue;
        if (lc.z + it.radius < c.z - depthBehind || lc.z - it.radius > c.z + depthAhead) continue;
        MakeDeferred(i);
        s.order.push_back(i);
    }
    // Depth only: the material does not matter, the mesh does.
    std::sort(s.order.begin(), s.order.end(), [this](uint32_t a, uint32_t b) {
        return items_[a].mesh != items_[b].mesh ? items_[a].mesh < items_[b].mesh : a < b;
    });
    for (uint32_t i = 0; i < s.order.size(); ++i) {
        const DrawItem& it = items_[s.order[i]];
        if (!s.batches.empty() && s.batches.back().mesh == it.mesh) ++s.batches.back().count;
        else s.batches.push_back({it.mesh, nullptr, i, 1});
    }
    stats_.shadowCasters += static_cast<int>(s.order.size());
    stats_.shadowBatches += static_cast<int>(s.batches.size());
}

}  // namespace engine::render
