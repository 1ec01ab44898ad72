#pragma once
// What a frame would put on screen, as the exact values the GL renderer reads from its draw plan and
// the UI's quads: window and drawable size, each pass's viewport, clear and matrices, the mesh,
// material and model of every draw (shadow casters too), particles, the sun, fog, ambient light and
// sky, and every UI quad with its texture. Two frames with equal signatures draw the same pixels, so a
// still screen need not be drawn again.
//
// Meshes and textures count by id and version (their contents change only with the version);
// materials by their values, since the game edits them in place (scrolling textures, fades).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/UiDrawList.h"

namespace engine::render {

class FrameSignature {
public:
    void Capture(const RenderList& plan, const UiDrawList& ui, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // Equal to no frame at all, so the next comparison fails (a window exposed or resized).
    void Clear();
    bool IsEmpty() const { return !captured_; }
    size_t SizeBytes() const { return bytes_.size(); }

    // Never equal when either side holds no frame.
    bool operator==(const FrameSignature& other) const {
        return captured_ && other.captured_ && bytes_ == other.bytes_;
    }
    // The same 3D scene as `other`, whatever the UI over it: everything but the UI's quads is equal.
    bool SameScene(const FrameSignature& other) const {
        return captured_ && other.captured_ && sceneBytes_ == other.sceneBytes_ &&
               std::equal(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(sceneBytes_),
                          other.bytes_.begin());
    }

private:
    void AddBytes(const void* data, size_t size);
    void Add(uint64_t v) { AddBytes(&v, sizeof v); }
    void Add(float v) { AddBytes(&v, sizeof v); }
    void Add(const Vec2& v) { AddBytes(&v[0], sizeof(float) * 2); }
    void Add(const Vec3& v) { AddBytes(&v[0], sizeof(float) * 3); }
    void Add(const Vec4& v) { AddBytes(&v[0], sizeof(float) * 4); }
    void Add(const Mat4& m) { AddBytes(&m[0][0], sizeof(float) * 16); }
    void Add(const UiRect& r) { Add(Vec4(r.x, r.y, r.width, r.height)); }
    void AddMesh(const Mesh* m);
    void AddMaterial(const Material* m);
    void AddTexture(const Texture* t);

    std::vector<unsigned char> bytes_;
    size_t sceneBytes_ = 0;  // bytes_ up to the UI's part
    bool captured_ = false;
};

}  // namespace engine::render
