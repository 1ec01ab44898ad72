#pragma once
// Draws a shared mesh with a material at its object's pose, while the object is active and the
// component enabled (SetEnabled(false) hides it and keeps the object's colliders working).
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr withMesh, MaterialPtr withMaterial)
        : mesh(std::move(withMesh)), material(std::move(withMaterial)) {}

    MeshPtr mesh;
    MaterialPtr material;  // shared with other renderers; empty draws a plain white surface
    bool castShadows = true;

    // This renderer's own copy of its material, made on first use, so that changing it (a scrolling
    // texture offset) leaves the other users of the shared material alone.
    Material& OwnMaterial();

    // Local-to-world matrix, recomputed only when the object (or a parent) moved: most of a track
    // never moves.
    const Mat4& ModelMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ownsMaterial_ = false;
    mutable Mat4 model_{1.0f};
    mutable uint64_t modelVersion_ = ~uint64_t{0};
};

}  // namespace engine::render
