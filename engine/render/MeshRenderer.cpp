/*
 * Registers enabled mesh renderers for drawing and supplies their private materials and cached
 * matrices.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine::render {

void MeshRenderer::OnEnable() { RenderRegistry::Of(world()).Add(this); }

void MeshRenderer::OnDisable() {
    if (auto* r = RenderRegistry::Find(world())) r->Remove(this);
}

// The first call replaces the shared material with a copy, so edits leave other renderers alone.
Material& MeshRenderer::OwnMaterial() {
    if (!ownsMaterial_) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material;
}

const Mat4& MeshRenderer::ModelMatrix() const {
    const uint64_t v = transform().PoseVersion();
    // The matrix is fetched again only when the pose version differs.
    if (v != modelVersion_) {
        model_ = transform().LocalToWorldMatrix();
        modelVersion_ = v;
    }
    return model_;
}

}  // namespace engine::render
