/*
 * Turns a triangle list into a Bullet mesh shape that owns its data. CreateShape copies scaled
 * vertices and checked indices into a MeshStorage, describes them to Bullet by pointer and hands
 * the storage to an OwnedMeshShape, so both live equally long. Malformed indices log a warning and
 * return null, which PhysicsWorld::Build skips.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/core/Log.h"

namespace engine::physics {
namespace {

// Bullet's mesh shape only points at its triangles: keep a scaled copy alive next to it.
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // `data` is on the heap, so the array Bullet points at keeps its address when moved into data_.
    explicit OwnedMeshShape(std::unique_ptr<MeshStorage> data)
        : btBvhTriangleMeshShape(&data->array, true), data_(std::move(data)) {}

private:
    std::unique_ptr<MeshStorage> data_;
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
    if (indices.size() < 3 || indices.size() % 3 != 0) {
        log::Get("Physics").warn("mesh collider with {} indices: not whole triangles, ignored", indices.size());
        return nullptr;
    }
    auto data = std::make_unique<MeshStorage>();
    for (const Vec3& v : vertices) {
        const Vec3 s = v * scale;
        data->vertices.insert(data->vertices.end(), {s.x, s.y, s.z});
    }
    for (uint32_t i : indices) {
        // One bad index rejects the whole mesh, since Bullet would read past the vertex array.
        if (i >= vertices.size()) {
            log::Get("Physics").warn("mesh collider index {} beyond {} vertices, ignored", i, vertices.size());
            return nullptr;
        }
        data->indices.push_back(static_cast<int>(i));
    }
    // The pointers are taken once both vectors are full; growing either afterwards could move its
    // memory and leave Bullet reading freed data. Strides are in bytes, for tightly packed
    // triples.
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(data->vertices.size() / 3);
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    mesh.m_vertexStride = 3 * sizeof(btScalar);
    data->array.addIndexedMesh(mesh, PHY_INTEGER);
    return std::make_unique<OwnedMeshShape>(std::move(data));
}

}  // namespace engine::physics
