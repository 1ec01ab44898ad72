#pragma once
// Triangle mesh in local space: positions, normals, uvs, vertex colours, 32-bit indices. Triangles are
// wound so that cross(b - a, c - a) points out of the surface. A renderer uploads a mesh when it first
// draws it and again whenever its version changes (call MarkChanged() after editing).
//
// A mesh can also be deferred: made by its builder the first time a draw plan sees it, with given
// bounds standing in until then, so procedural scenery that is out of view or never drawn (a detail
// version far off, a headless run) costs neither the time to make it nor the memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position
    std::vector<Vec2> uvs;      // one per position, or empty
    std::vector<Vec4> colors;   // one per position, or empty (white)
    std::vector<uint32_t> indices;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }

    using Builder = std::function<void(Mesh&)>;
    // A mesh that `builder` fills on Make(); `bounds` are its bounds until then.
    static MeshPtr Deferred(const Bounds& bounds, Builder builder);
    bool IsMade() const { return !builder_; }
    // Runs the builder, the first time only.
    void Make();

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }
    void MarkChanged();
    // Local-space box around every position (cached until the next MarkChanged()).
    const Bounds& GetBounds() const;

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Every vertex gets this colour.
    void SetColor(const Vec4& color);
    // Adds `other` moved by `transform` (normals turned with it): builds one mesh from several parts.
    void Append(const Mesh& other, const Mat4& transform = Mat4(1.0f));
    // Index and attribute counts agree, every index is in range.
    bool IsValid() const;

    // Procedural builders, centred on the origin unless said otherwise. UVs run 0..1 across each face;
    // a material's texture scale repeats them.
    static MeshPtr Box(const Vec3& size);
    // A ramp: full height at +Z, zero height at -Z, base on y = 0 (bottom -size.y/2 .. top +size.y/2
    // in the box it fills). The slope faces up and back (-Z), the way a car drives onto it.
    static MeshPtr Wedge(const Vec3& size);
    // Upright along Y, capped, `segments` around.
    static MeshPtr Cylinder(float radius, float height, int segments = 24);
    static MeshPtr Sphere(float radius, int segments = 24, int rings = 16);
    // Flat in XZ facing +Y, `subdivisions` cells per side.
    static MeshPtr Plane(float width, float depth, int subdivisions = 1);
    // Flat in XY facing -Z (towards a camera that looks along +Z).
    static MeshPtr Quad(float width, float height);
    // A flat outline in XY (either winding) pushed `depth` along Z, centred on z = 0: caps at both
    // ends, flat-shaded sides. The caps fan out from the outline's centroid, so the outline must be
    // star-shaped about it (convex outlines, stars, car profiles). Cap uvs span the outline's box.
    static MeshPtr Extrude(const std::vector<Vec2>& outline, float depth);

private:
    static uint64_t NextId();
    uint64_t id_ = NextId();
    uint64_t version_ = 1;
    mutable Bounds bounds_;
    mutable uint64_t boundsVersion_ = 0;
    Builder builder_;  // set while deferred
    Bounds deferredBounds_;
};

}  // namespace engine::render
