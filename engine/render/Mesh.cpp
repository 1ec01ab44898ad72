#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

// Adds one flat polygon (3 or 4 corners, any winding) and fixes the winding against `normal`.
void AddPolygon(Mesh& m, std::initializer_list<Vec3> corners, std::initializer_list<Vec2> uv, const Vec3& normal) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    // `uv` needs at least as many entries as `corners`, since this iterator advances without a
    // check.
    auto u = uv.begin();
    for (const Vec3& p : corners) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
        m.uvs.push_back(*u++);
    }
    const Vec3* p = corners.begin();
    // The first three corners decide for the whole polygon, so they must not lie on one line. The
    // fan from corner 0 splits a quad into (0,1,2) and (0,2,3), or flipped into (0,2,1) and
    // (0,3,2).
    const bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) < 0;
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        m.indices.push_back(base);
        m.indices.push_back(base + (flip ? i + 1 : i));
        m.indices.push_back(base + (flip ? i : i + 1));
    }
}

// A rectangle seen from outside: u to the viewer's right, v up, texture upright (v runs down).
void AddFace(Mesh& m, const Vec3& center, const Vec3& normal, const Vec3& up, float halfWidth, float halfHeight) {
    // `normal` and `up` must be unit length and perpendicular, or the half sizes come out wrong.
    // Normal -Z with up +Y gives +X, which is right for a viewer looking along +Z.
    const Vec3 right = glm::cross(normal, up);
    const Vec3 r = right * halfWidth, t = up * halfHeight;
    AddPolygon(m, {center - r - t, center + r - t, center + r + t, center - r + t}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
               normal);
}

}  // namespace

uint64_t Mesh::NextId() {
    // Atomic, so meshes created on different threads still draw different ids.
    static std::atomic<uint64_t> next{1};
    return next++;
}

void Mesh::MarkChanged() { ++version_; }

MeshPtr Mesh::Deferred(const Bounds& bounds, Builder builder) {
    auto mesh = std::make_shared<Mesh>();
    // An empty builder leaves an ordinary empty mesh that already counts as made, and `bounds` is
    // then ignored.
    mesh->builder_ = std::move(builder);
    mesh->deferredBounds_ = bounds;
    return mesh;
}

void Mesh::Make() {
    if (!builder_) return;
    // The builder is detached before it runs, so inside it the mesh already counts as made: a
    // nested Make returns at once and GetBounds reads the real positions. The explicit null is
    // needed because a moved-from std::function has no specified state. The captures are freed
    // when this local goes out of scope.
    Builder builder = std::move(builder_);
    builder_ = nullptr;
    builder(*this);
    MarkChanged();
}

const Bounds& Mesh::GetBounds() const {
    if (builder_) return deferredBounds_;
    // The cached version starts at 0 and the mesh at 1, so the first call computes the box. A mesh
    // without positions gets a zero box at the origin.
    if (boundsVersion_ != version_) {
        bounds_ = {};
        if (!positions.empty()) {
            bounds_.min = bounds_.max = positions[0];
            for (const Vec3& p : positions) {
                bounds_.min = glm::min(bounds_.min, p);
                bounds_.max = glm::max(bounds_.max, p);
            }
        }
        boundsVersion_ = version_;
    }
    return bounds_;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The cross product is twice the triangle's area long, so summing it unnormalised does the
        // weighting: legs of 2 and 2 add a vector of length 4, legs of 1 and 1 only 1. Smoothing
        // follows shared indices, so duplicated corners such as those of Box keep their hard
        // edges.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices that no triangle uses, or whose sums cancel out, point up instead of being divided
    // by zero.
    for (Vec3& n : normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : math::kUp;
    MarkChanged();
}

void Mesh::SetColor(const Vec4& color) {
    // Sized to the positions present now; vertices pushed later need their own colours or IsValid
    // fails.
    colors.assign(positions.size(), color);
    MarkChanged();
}

// `other` must be a different mesh, because the loop below runs to its size while this one grows.
// A deferred `other` has to be made first, as its arrays are empty until then.
void Mesh::Append(const Mesh& other, const Mat4& transform) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling, so `transform` must
    // be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Keep the attribute arrays parallel when only one side has uvs or colours.
    if (uvs.empty() && !other.uvs.empty()) uvs.assign(positions.size(), Vec2(0));
    if (colors.empty() && !other.colors.empty()) colors.assign(positions.size(), Vec4(1));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1)));
        const Vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : math::kUp;
        normals.push_back(glm::length(n) > 1e-12f ? glm::normalize(n) : math::kUp);
        if (!uvs.empty()) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0));
        if (!colors.empty()) colors.push_back(i < other.colors.size() ? other.colors[i] : Vec4(1));
    }
    // A mirroring transform turns the winding inside out.
    const bool flip = glm::determinant(glm::mat3(transform)) < 0;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        // With base 10, triangle (0,1,2) becomes (10,11,12), or (10,12,11) when mirrored, so it
        // still winds outward like its transformed normals.
        indices.push_back(base + other.indices[i + (flip ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (flip ? 1 : 2)]);
    }
    MarkChanged();
}

bool Mesh::IsValid() const {
    const size_t n = positions.size();
    // Normals are mandatory, while uvs and colours may be absent altogether but not partly filled.
    // An empty mesh passes, and so does a deferred one not yet made.
    if (normals.size() != n || (!uvs.empty() && uvs.size() != n) || (!colors.empty() && colors.size() != n))
        return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

MeshPtr Mesh::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 X = math::kRight, Y = math::kUp, Z = math::kForward;
    // Each face has its own four corners (24 vertices, 12 triangles), which keeps the edges hard.
    // The half width follows cross(normal, up): for the X faces that is the Z axis, hence h.z
    // before h.y.
    AddFace(*m, {0, h.y, 0}, Y, Z, h.x, h.z);
    AddFace(*m, {0, -h.y, 0}, -Y, Z, h.x, h.z);
    AddFace(*m, {h.x, 0, 0}, X, Y, h.z, h.y);
    AddFace(*m, {-h.x, 0, 0}, -X, Y, h.z, h.y);
    AddFace(*m, {0, 0, h.z}, Z, Y, h.x, h.y);
    AddFace(*m, {0, 0, -h.z}, -Z, Y, h.x, h.y);
    return m;
}

MeshPtr Mesh::Wedge(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 X = math::kRight, Y = math::kUp, Z = math::kForward;
    AddFace(*m, {0, -h.y, 0}, -Y, Z, h.x, h.z);  // base
    AddFace(*m, {0, 0, h.z}, Z, Y, h.x, h.y);    // tall back wall
    // Slope from the low edge at -Z to the top edge at +Z.
    const Vec3 slopeNormal = glm::normalize(Vec3(0, size.z, -size.y));
    // The normal is perpendicular to the slope direction (0, size.y, size.z): for height 3 and
    // length 4 it is (0, 0.8, -0.6), and 3 * 0.8 - 4 * 0.6 = 0.
    AddPolygon(*m, {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}},
               {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, slopeNormal);
    // Both side walls list their corners in the same order; AddPolygon turns the one that would
    // face inward.
    for (float s : {-1.0f, 1.0f})
        AddPolygon(*m, {{s * h.x, -h.y, -h.z}, {s * h.x, -h.y, h.z}, {s * h.x, h.y, h.z}}, {{0, 1}, {1, 1}, {1, 0}},
                   X * s);
    return m;
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    const float hh = height * 0.5f;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // Sides: a seam column is duplicated so the u coordinate wraps cleanly.
    for (int i = 0; i <= segments; ++i) {
        const float a = step * static_cast<float>(i);
        const Vec3 n{std::sin(a), 0, std::cos(a)};
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        for (float y : {-hh, hh}) {
            m->positions.push_back(n * radius + Vec3(0, y, 0));
            m->normals.push_back(n);
            m->uvs.push_back({u, y < 0 ? 1.0f : 0.0f});
        }
    }
    for (int i = 0; i < segments; ++i) {
        // Each column holds its bottom vertex at 2i and its top one at 2i + 1, so b + 2 and b + 3
        // are the next column.
        const uint32_t b = static_cast<uint32_t>(i * 2);
        // Outward winding: angle grows from +Z towards +X.
        for (uint32_t idx : {b, b + 2, b + 1, b + 2, b + 3, b + 1}) m->indices.push_back(idx);
    }
    // The caps get their own centre and rim, since they need vertical normals where the sides need
    // radial ones. With 24 segments that makes 50 side vertices and 26 per cap.
    for (float s : {-1.0f, 1.0f}) {
        const uint32_t center = static_cast<uint32_t>(m->positions.size());
        const Vec3 n{0, s, 0};
        m->positions.push_back({0, s * hh, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            const float a = step * static_cast<float>(i);
            m->positions.push_back({std::sin(a) * radius, s * hh, std::cos(a) * radius});
            m->normals.push_back(n);
            m->uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = center + 1 + static_cast<uint32_t>(i), b = a + 1;
            const Vec3 cr = glm::cross(m->positions[a] - m->positions[center], m->positions[b] - m->positions[center]);
            const bool ok = glm::dot(cr, n) > 0;
            m->indices.push_back(center);
            m->indices.push_back(ok ? a : b);
            m->indices.push_back(ok ? b : a);
        }
    }
    return m;
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring, both pole tests below would skip every triangle and leave the sphere
    // without a surface.
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    const float pi = std::numbers::pi_v<float>;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * pi;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float az = u * 2.0f * pi;
            const Vec3 n{std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az)};
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back({u, v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a and b are neighbours on the upper ring, c and d lie below them. With 24 segments a
            // row has 25 vertices, so r = 1, s = 0 gives 25, 26, 50 and 51. In the top row a and b
            // coincide, in the bottom row c and d do.
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Skip the triangles that collapse at the poles.
            if (r != 0)
                for (uint32_t i : {a, c, b}) m->indices.push_back(i);
            if (r + 1 != static_cast<uint32_t>(rings))
                for (uint32_t i : {b, c, d}) m->indices.push_back(i);
        }
    return m;
}

MeshPtr Mesh::Plane(float width, float depth, int subdivisions) {
    // Zero cells would divide 0 by 0 in the uvs.
    subdivisions = std::max(subdivisions, 1);
    auto m = std::make_shared<Mesh>();
    const uint32_t n = static_cast<uint32_t>(subdivisions);
    for (uint32_t j = 0; j <= n; ++j)
        for (uint32_t i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(j) / static_cast<float>(n);
            m->positions.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m->normals.push_back(math::kUp);
            m->uvs.push_back({u, 1.0f - v});
        }
    for (uint32_t j = 0; j < n; ++j)
        for (uint32_t i = 0; i < n; ++i) {
            // Two subdivisions give rows of 3 vertices, so cell i = 1, j = 1 uses 4, 5, 7 and 8.
            const uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            // cross(+Z, +X) is +Y in these axes.
            for (uint32_t idx : {a, c, b, b, c, d}) m->indices.push_back(idx);
        }
    return m;
}

MeshPtr Mesh::Extrude(const std::vector<Vec2>& outline, float depth) {
    auto m = std::make_shared<Mesh>();
    const size_t n = outline.size();
    // Fewer than three points enclose nothing, so the result is an empty mesh.
    if (n < 3) return m;
    Vec2 centroid(0), lo = outline[0], hi = outline[0];
    float area = 0;  // twice the signed area: positive when counter-clockwise
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        centroid += a;
        lo = glm::min(lo, a);
        hi = glm::max(hi, a);
        // The unit square (0,0), (1,0), (1,1), (0,1) sums to 2. Only the sign is used below.
        area += a.x * b.y - b.x * a.y;
    }
    // This is the mean of the corner points, not the centre of area, so extra points along one
    // edge pull the fan's centre towards it.
    centroid /= static_cast<float>(n);
    // Keeps the cap uvs from dividing by zero when the outline has no width or height.
    const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
    const float hz = depth * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 normal{0, 0, s};
        const uint32_t center = static_cast<uint32_t>(m->positions.size());
        auto add = [&](Vec2 p) {
            m->positions.push_back({p.x, p.y, s * hz});
            m->normals.push_back(normal);
            m->uvs.push_back({(p.x - lo.x) / span.x, 1.0f - (p.y - lo.y) / span.y});
        };
        add(centroid);
        for (const Vec2& p : outline) add(p);
        // Counter-clockwise in XY faces +Z.
        const bool ccw = (area > 0) == (s > 0);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t a = center + 1 + i, b = center + 1 + static_cast<uint32_t>((i + 1) % n);
            m->indices.push_back(center);
            // Reversed when exactly one of the two holds: the outline is not counter-clockwise, or
            // the cap faces -Z.
            m->indices.push_back(ccw ? a : b);
            m->indices.push_back(ccw ? b : a);
        }
    }
    float along = 0, perimeter = 0;
    for (size_t i = 0; i < n; ++i) perimeter += glm::length(outline[(i + 1) % n] - outline[i]);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        const Vec2 e = b - a;
        const float len = glm::length(e);
        // Outward: to the right of a counter-clockwise edge.
        Vec2 out = area > 0 ? Vec2(e.y, -e.x) : Vec2(-e.y, e.x);
        // A repeated point makes an edge of zero length; the fixed direction avoids the division,
        // and its quad has no area. For the edge (1,0) of a counter-clockwise square, `out` is
        // (0,-1).
        out = len > 1e-9f ? out / len : Vec2(0, 1);
        // u is the share of the perimeter walked so far, so a texture wraps once around the sides:
        // a square's edges start at 0, 0.25, 0.5 and 0.75.
        const float u0 = along / perimeter, u1 = (along + len) / perimeter;
        along += len;
        AddPolygon(*m, {{a.x, a.y, -hz}, {b.x, b.y, -hz}, {b.x, b.y, hz}, {a.x, a.y, hz}},
                   {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}}, {out.x, out.y, 0});
    }
    return m;
}

MeshPtr Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    AddFace(*m, Vec3(0), -math::kForward, math::kUp, width * 0.5f, height * 0.5f);
    return m;
}

}  // namespace engine::render
