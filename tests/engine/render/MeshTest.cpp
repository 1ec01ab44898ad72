#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <glm/gtc/matrix_transform.hpp>

using engine::Mat4;
using engine::Vec3;
using engine::render::Mesh;
using engine::render::MeshPtr;

namespace {

// The mesh is held as a callable, so it is built inside the running test and not while the suite
// is being registered.
struct BuilderCase {
    const char* name;
    std::function<MeshPtr()> build;
    size_t vertices;
    size_t triangles;
    Vec3 boundsMin, boundsMax;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BuilderCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

// Every triangle's winding (cross(b - a, c - a)) must point the way its vertex normals do: the renderer
// culls by winding.
void ExpectOutwardWinding(const Mesh& m) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The cross product's length is twice the triangle's area, so this rejects slivers whose
        // direction means nothing. A failed ASSERT here leaves only this helper; the calling test
        // carries on.
        ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << i / 3;
        // The sum is left unnormalised because only the sign of the dot product counts. Using all
        // three corners suits curved surfaces, where each corner has its own normal.
        const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3 << " winds inwards";
    }
}

class MeshBuilders : public testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilders, CountsBoundsNormalsAndWinding) {
    const BuilderCase& c = GetParam();
    MeshPtr m = c.build();
    ASSERT_TRUE(m->IsValid());
    EXPECT_EQ(m->VertexCount(), c.vertices);
    EXPECT_EQ(m->TriangleCount(), c.triangles);
    EXPECT_EQ(m->uvs.size(), m->VertexCount());
    for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    const auto& b = m->GetBounds();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.min[k], c.boundsMin[k], 1e-4f) << "axis " << k;
        EXPECT_NEAR(b.max[k], c.boundsMax[k], 1e-4f) << "axis " << k;
    }
    ExpectOutwardWinding(*m);
}

INSTANTIATE_TEST_SUITE_P(
    All, MeshBuilders,
    testing::Values(BuilderCase{"Box",
                                [] {
                                    return Mesh::Box({2, 4, 6});
                                },
                                24,
                                12,
                                {-1, -2, -3},
                                {1, 2, 3}},
                    BuilderCase{"Wedge",
                                [] {
                                    return Mesh::Wedge({2, 1, 4});
                                },
                                4 + 4 + 4 + 3 + 3,
                                2 + 2 + 2 + 1 + 1,
                                {-1, -0.5f, -2},
                                {1, 0.5f, 2}},
                    BuilderCase{"Cylinder",
                                [] { return Mesh::Cylinder(0.5f, 2, 8); },
                                9 * 2 + 2 * (1 + 9),
                                8 * 2 + 2 * 8,
                                {-0.5f, -1, -0.5f},
                                {0.5f, 1, 0.5f}},
                    BuilderCase{"Sphere",
                                [] { return Mesh::Sphere(1, 8, 4); },
                                size_t{9} * 5,
                                size_t{8} * (2 * 4 - 2),
                                {-1, -1, -1},
                                {1, 1, 1}},
                    BuilderCase{"Plane", [] { return Mesh::Plane(10, 20, 2); }, 9, 8, {-5, 0, -10}, {5, 0, 10}},
                    BuilderCase{"Quad", [] { return Mesh::Quad(2, 1); }, 4, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}},
                    // Caps: a centre and the corners each; sides: four corners per edge.
                    BuilderCase{"ExtrudeSquareClockwise",
                                [] {
                                    return Mesh::Extrude({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 4);
                                },
                                2 * 5 + 4 * 4,
                                2 * 4 + 2 * 4,
                                {-1, -1, -2},
                                {1, 1, 2}},
                    BuilderCase{"ExtrudeStar",
                                [] {
                                    std::vector<engine::Vec2> star;
                                    for (int i = 0; i < 10; ++i) {
                                        const float a = static_cast<float>(i) * 3.14159265f / 5,
                                                    r = i % 2 ? 0.4f : 1.0f;
                                        star.push_back({r * std::sin(a), r * std::cos(a)});
                                    }
                                    return Mesh::Extrude(star, 0.5f);
                                },
                                2 * 11 + 10 * 4,
                                2 * 10 + 2 * 10,
                                {-0.951057f, -0.809017f, -0.25f},
                                {0.951057f, 1, 0.25f}}),
    [](const testing::TestParamInfo<BuilderCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Mesh, PlaneFacesUpAndQuadFacesTheCamera) {
    MeshPtr plane = Mesh::Plane(1, 1), quad = Mesh::Quad(1, 1);
    for (const Vec3& n : plane->normals) EXPECT_EQ(n, Vec3(0, 1, 0));
    for (const Vec3& n : quad->normals) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(Mesh, WedgeSlopeRisesTowardsPlusZ) {
    MeshPtr w = Mesh::Wedge({2, 1, 4});
    // The slope's normal leans back towards -Z and up; the only vertical wall faces +Z.
    bool slope = false, backWall = false;
    for (const Vec3& n : w->normals) {
        // Rising 1 over a length of 4 gives a normal of about (0, 0.97, -0.24), well past both
        // thresholds.
        if (n.y > 0.1f && n.z < -0.1f) slope = true;
        if (n == Vec3(0, 0, 1)) backWall = true;
        EXPECT_NE(n, Vec3(0, 0, -1)) << "a wedge has no wall at its low end";
    }
    EXPECT_TRUE(slope);
    EXPECT_TRUE(backWall);
}

TEST(Mesh, AppendMovesPartsAndKeepsMirroredPartsOutward) {
    Mesh combined;
    combined.Append(*Mesh::Box({1, 1, 1}), glm::translate(Mat4(1), Vec3(10, 0, 0)));
    // A scale of -1 on one axis mirrors the box and reverses its winding, so Append has to swap
    // the index order for the check below to hold.
    combined.Append(*Mesh::Box({1, 1, 1}), glm::scale(Mat4(1), Vec3(-1, 1, 1)));
    ASSERT_TRUE(combined.IsValid());
    EXPECT_EQ(combined.VertexCount(), 48u);
    EXPECT_NEAR(combined.GetBounds().max.x, 10.5f, 1e-5f);
    EXPECT_NEAR(combined.GetBounds().min.x, -0.5f, 1e-5f);
    ExpectOutwardWinding(combined);
}

TEST(Mesh, AppendFillsMissingColoursSoArraysStayParallel) {
    Mesh m;
    m.Append(*Mesh::Quad(1, 1));
    MeshPtr red = Mesh::Quad(1, 1);
    red->SetColor({1, 0, 0, 1});
    m.Append(*red);
    ASSERT_TRUE(m.IsValid());
    ASSERT_EQ(m.colors.size(), 8u);
    // The first quad was appended before any colours existed, so its four entries must be filled
    // with white when the red one arrives.
    EXPECT_EQ(m.colors[0], engine::Vec4(1));
    EXPECT_EQ(m.colors[7], engine::Vec4(1, 0, 0, 1));
}

TEST(Mesh, EditsBumpTheVersionAndRefreshTheBounds) {
    MeshPtr m = Mesh::Box({1, 1, 1});
    const uint64_t v = m->Version();
    // Reading the bounds before the edit matters: a cached box that MarkChanged failed to drop
    // would show up in the second reading.
    EXPECT_NEAR(m->GetBounds().max.y, 0.5f, 1e-6f);
    for (Vec3& p : m->positions) p.y *= 4;
    m->MarkChanged();
    EXPECT_GT(m->Version(), v);
    EXPECT_NEAR(m->GetBounds().max.y, 2.0f, 1e-6f);
    EXPECT_NE(Mesh::Box({1, 1, 1})->Id(), m->Id());
}

TEST(Mesh, ADeferredMeshIsMadeOnceAndItsBoundsStandInUntilThen) {
    int made = 0;
    const MeshPtr m = Mesh::Deferred({{-5, -1, -5}, {5, 3, 5}}, [&made](Mesh& mesh) {
        ++made;
        mesh.Append(*Mesh::Box({2, 2, 2}));
    });
    EXPECT_FALSE(m->IsMade());
    EXPECT_EQ(m->TriangleCount(), 0u);
    EXPECT_EQ(m->GetBounds().max, Vec3(5, 3, 5));
    const uint64_t version = m->Version();
    m->Make();
    m->Make();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(m->IsMade());
    EXPECT_EQ(m->TriangleCount(), 12u);
    EXPECT_GT(m->Version(), version) << "a renderer uploads what was made";
    EXPECT_EQ(m->GetBounds().max, Vec3(1, 1, 1)) << "its own bounds from then on";
}

TEST(Mesh, RecalculateNormalsGivesUnitNormalsAlongTheWinding) {
    MeshPtr s = Mesh::Sphere(2, 12, 8);
    s->RecalculateNormals();
    for (size_t i = 0; i < s->positions.size(); ++i) {
        // With radius 2 and 8 rings the row next to a pole lies at y = 1.85, so this skips the
        // pole vertices alone.
        if (std::abs(s->positions[i].y) > 1.99f) continue;  // pole seams
        // The sphere is centred on the origin, so a vertex's direction is its ideal normal; 0.95
        // allows about 18 degrees of faceting.
        EXPECT_GT(glm::dot(s->normals[i], glm::normalize(s->positions[i])), 0.95f);
    }
}

TEST(Mesh, InvalidIndicesAreDetected) {
    MeshPtr m = Mesh::Quad(1, 1);
    // Three indices are added to keep the count a multiple of three, leaving 99, out of range for
    // four vertices, as the only fault.
    m->indices.push_back(99);
    m->indices.push_back(0);
    m->indices.push_back(1);
    EXPECT_FALSE(m->IsValid());
}

}  // namespace
