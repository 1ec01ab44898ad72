/*
 * Flattens a frame's draw plan and UI quads into one byte string, so that comparing two frames is
 * comparing bytes. Capture writes the scene first, marks its length in sceneBytes_, then writes
 * the UI, which lets SameScene compare the scene part alone. Whatever affects the picture has to
 * be added here, or a change to it would leave a stale frame on screen.
 */
#include "engine/render/FrameSignature.h"

#include <cstring>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"

namespace engine::render {

// Floats are stored bit for bit, so 0.0 and -0.0 count as different. That costs at most a needless
// redraw, never a missed one.
void FrameSignature::AddBytes(const void* data, size_t size) {
    const size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(bytes_.data() + at, data, size);
}

void FrameSignature::AddMesh(const Mesh* m) {
    Add(uint64_t{m ? m->Id() : 0});
    Add(uint64_t{m ? m->Version() : 0});
}

void FrameSignature::AddTexture(const Texture* t) {
    Add(uint64_t{t ? t->Id() : 0});
    Add(uint64_t{t ? t->Version() : 0});
}

// The two flags share one number: unlit and transparent together give 3.
void FrameSignature::AddMaterial(const Material* m) {
    AddTexture(m->texture.get());
    Add(m->color);
    Add(m->mainTextureOffset);
    Add(m->mainTextureScale);
    Add(m->specular);
    Add(m->shininess);
    Add(m->emission);
    Add(uint64_t{(m->unlit ? 1u : 0u) | (m->transparent ? 2u : 0u)});
}

void FrameSignature::Clear() {
    bytes_.clear();
    sceneBytes_ = 0;
    captured_ = false;
}

// Starts over on each call. List lengths are written before their elements, so two frames with
// differently split lists cannot line up to the same bytes.
void FrameSignature::Capture(const RenderList& plan, const UiDrawList& ui, glm::ivec2 windowSize,
                             glm::ivec2 drawableSize) {
    bytes_.clear();
    captured_ = true;
    // Width in the high half, height in the low. The step through uint32_t keeps a negative height
    // from spreading its sign into the width.
    Add(uint64_t{static_cast<uint32_t>(windowSize.x)} << 32 | static_cast<uint32_t>(windowSize.y));
    Add(uint64_t{static_cast<uint32_t>(drawableSize.x)} << 32 | static_cast<uint32_t>(drawableSize.y));

    const LightState& sun = plan.Sun();
    Add(uint64_t{(sun.present ? 1u : 0u) | (sun.castShadows ? 2u : 0u)});
    Add(sun.direction);
    Add(sun.color);
    Add(sun.intensity);
    Add(sun.shadowStrength);

    const RenderSettings& look = plan.Settings();
    // Fog on or off is bit 0 and the mode sits above it: fog on with mode value 2 gives 5.
    Add(uint64_t{(look.fog ? 1u : 0u) | static_cast<uint32_t>(look.fogMode) << 1});
    Add(look.fogColor);
    Add(look.fogStartDistance);
    Add(look.fogEndDistance);
    Add(look.fogDensity);
    Add(look.ambientLight);
    Add(look.groundAmbientShare);
    const SkyMaterial& sky = look.Sky();
    Add(sky.topColor);
    Add(sky.horizonColor);
    Add(sky.bottomColor);
    Add(sky.horizonSharpness);
    Add(sky.sunColor);
    Add(sky.sunSize);

    // Only what is drawn counts: an object moving out of every view and every shadow changes nothing.
    const std::vector<DrawItem>& items = plan.Items();
    for (const CameraPass& pass : plan.Passes()) {
        Add(uint64_t{static_cast<uint32_t>(pass.clear)});
        Add(pass.background);
        Add(pass.viewport);
        Add(pass.view);
        Add(pass.projection);
        Add(pass.position);
        Add(uint64_t{pass.order.size()});
        for (uint32_t i : pass.order) {
            const DrawItem& it = items[i];
            AddMesh(it.mesh);
            // The address only tells which material the draw uses. Edits to its values leave the
            // address alone and are caught by the batches below.
            Add(uint64_t{reinterpret_cast<uintptr_t>(it.material)});
            Add(it.model);
        }
        // A material's values once per batch: batches are runs of one material.
        for (const auto* batches : {&pass.opaque, &pass.transparent}) {
            Add(uint64_t{batches->size()});
            for (const DrawBatch& b : *batches) {
                Add(uint64_t{b.first} << 32 | b.count);
                AddMaterial(b.material);
            }
        }
        const ShadowPlan& shadow = pass.shadow;
        Add(uint64_t{shadow.enabled ? 1u : 0u});
        if (shadow.enabled) {
            Add(shadow.viewProjection);
            Add(shadow.extent);
            Add(uint64_t{shadow.order.size()});
            for (uint32_t i : shadow.order) {
                // Casters need no material here: the shadow pass draws from mesh and model alone.
                AddMesh(items[i].mesh);
                Add(items[i].model);
            }
        }
        Add(uint64_t{pass.emitters.size()});
        for (const ParticleEmitter* e : pass.emitters) {
            Add(uint64_t{static_cast<uint32_t>(e->shape)});
            Add(uint64_t{e->Particles().size()});
            for (const Particle& p : e->Particles()) {
                Add(p.position);
                Add(p.color);
                Add(Vec4(p.size, p.age, p.lifetime, p.angle));
                Add(p.spin);
            }
        }
    }

    // Must stay between the last scene value and the first UI value, since SameScene compares
    // exactly this many bytes.
    sceneBytes_ = bytes_.size();
    Add(uint64_t{ui.quads.size()});
    for (const UiQuad& q : ui.quads) {
        AddTexture(q.texture);
        Add(q.rect);
        Add(q.uv);
        Add(q.color);
        Add(q.clip);
    }
}

}  // namespace engine::render
