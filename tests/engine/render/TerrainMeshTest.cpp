#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/TerrainMesh.h"
#include "engine/render/TextureGen.h"

namespace engine::render {
namespace {

// A fixed size and height with only the seed left open, so two islands made here differ by their
// seed alone.
TerrainDesc Island(uint32_t seed) {
    TerrainDesc d;
    d.seed = seed;
    d.size = {180, 140};
    d.height = 70;
    return d;
}

TEST(TerrainMesh, EveryResolutionSamplesTheSameHeights) {
    for (auto profile : {TerrainDesc::Profile::Dome, TerrainDesc::Profile::Mesa}) {
        TerrainDesc d = Island(7);
        d.profile = profile;
        for (int cells : {8, 22, 56}) {
            const MeshPtr m = TerrainMesh::Build(d, cells);
            ASSERT_TRUE(m->IsValid());
            // A grid of n cells a side has (n + 1)^2 vertices and two triangles per cell: 8 cells
            // give 81 vertices and 128 triangles.
            EXPECT_EQ(m->VertexCount(), static_cast<size_t>((cells + 1) * (cells + 1)));
            EXPECT_EQ(m->TriangleCount(), static_cast<size_t>(2 * cells * cells));
            // Each vertex is compared with the height function at its own x and z. Meshes of
            // different resolution therefore agree wherever they share a point, whatever their
            // spacing.
            for (const Vec3& p : m->positions) ASSERT_FLOAT_EQ(p.y, TerrainMesh::Height(d, p.x, p.z));
        }
    }
}

TEST(TerrainMesh, TheThreeVersionsShareOutlineAndPeak) {
    const TerrainDesc d = Island(11);
    const Bounds high = TerrainMesh::Build(d, 56)->GetBounds();
    const Bounds mid = TerrainMesh::Build(d, 22)->GetBounds();
    const Bounds low = TerrainMesh::Build(d, 8)->GetBounds();
    for (const Bounds& b : {mid, low}) {
        EXPECT_NEAR(b.min.x, high.min.x, 1e-3f);
        EXPECT_NEAR(b.max.z, high.max.z, 1e-3f);
        // A coarse grid may miss the very top, never by much of the height.
        EXPECT_LE(b.max.y, high.max.y + 0.05f * d.height);
        // For a height of 70 the coarse peak may sit up to 17.5 below the fine one, but no more
        // than 3.5 above it.
        EXPECT_GE(b.max.y, high.max.y - 0.25f * d.height);
    }
    // Keeps the comparisons above from passing on terrain that is nearly flat: the peak has to
    // exceed 28.
    EXPECT_GT(high.max.y, 0.4f * d.height);
    EXPECT_LE(high.max.y, d.height + 1e-3f);
    EXPECT_NEAR(high.min.y, -d.skirt, 1e-3f) << "the rim sinks below the water line";
}

TEST(TerrainMesh, SurfacesFaceUpAndTheSeedDecides) {
    const MeshPtr a = TerrainMesh::Build(Island(3), 16), again = TerrainMesh::Build(Island(3), 16);
    const MeshPtr b = TerrainMesh::Build(Island(4), 16);
    EXPECT_EQ(a->positions, again->positions) << "deterministic";
    EXPECT_NE(a->positions, b->positions);
    for (size_t t = 0; t < a->indices.size(); t += 3) {
        const Vec3 p0 = a->positions[a->indices[t]], p1 = a->positions[a->indices[t + 1]],
                   p2 = a->positions[a->indices[t + 2]];
        // The y part of the cross product is positive only when the corners run counterclockwise
        // seen from above. A vertical or collapsed triangle gives zero and fails too.
        ASSERT_GT(glm::cross(p1 - p0, p2 - p0).y, 0) << "triangle " << t / 3 << " faces down";
    }
    for (const Vec3& n : a->normals) ASSERT_GT(n.y, 0);
}

// The step from the last column (row) to the first is no larger than the steps inside the picture,
// so a scrolled texture shows no seam.
void ExpectSeamless(const TexturePtr& t) {
    const auto& px = t->Pixels();
    const int w = t->Width(), h = t->Height();
    // Widened to int so that the difference of two bytes can go negative before `abs` is taken.
    auto at = [&](int x, int y, int c) { return static_cast<int>(px[(static_cast<size_t>(y) * w + x) * 4 + c]); };
    // Both maxima run over every channel and both directions. The first loop pair compares along
    // rows and the second along columns, each adding its own wrap from last to first.
    int inner = 0, seam = 0;
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 4; ++c) {
            for (int x = 0; x + 1 < w; ++x) inner = std::max(inner, std::abs(at(x + 1, y, c) - at(x, y, c)));
            seam = std::max(seam, std::abs(at(0, y, c) - at(w - 1, y, c)));
        }
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
            for (int y = 0; y + 1 < h; ++y) inner = std::max(inner, std::abs(at(x, y + 1, c) - at(x, y, c)));
            seam = std::max(seam, std::abs(at(x, 0, c) - at(x, h - 1, c)));
        }
    // Without this, a picture of one colour would pass with a seam of 0 against an inner step of
    // 0.
    EXPECT_GT(inner, 0) << "not a flat picture";
    EXPECT_LE(seam, inner);
}

TEST(ScrollingTextures, WaterAndCloudsTileWithoutASeam) {
    ExpectSeamless(TextureGen::Water(64, {0, 0.3f, 0.5f, 1}, {0.1f, 0.5f, 0.7f, 1}, 5));
    ExpectSeamless(TextureGen::Clouds(64, 9, 0.5f));
}

TEST(ScrollingTextures, CloudCoverFollowsTheCoverage) {
    auto cover = [](float coverage) {
        const auto clouds = TextureGen::Clouds(64, 9, coverage);  // keeps the pixels alive below
        const auto& px = clouds->Pixels();
        double sum = 0;
        for (size_t i = 3; i < px.size(); i += 4) sum += px[i];
        return sum / (px.size() / 4) / 255.0;
    };
    EXPECT_LT(cover(0.2f), cover(0.5f));
    EXPECT_LT(cover(0.5f), cover(0.8f));
    EXPECT_LT(cover(0.0f), 0.02);
}

// FNV-1a over the bytes of `v`: a fingerprint of generated art.
template <typename T>
uint64_t Fingerprint(const std::vector<T>& v, uint64_t h = 1469598103934665603ull) {
    // Hashes the elements as they lie in memory, so T must have no padding, and the result depends
    // on float format and byte order. Passing an earlier result as `h` continues that hash over
    // another array.
    const auto* bytes = reinterpret_cast<const unsigned char*>(v.data());
    for (size_t i = 0; i < v.size() * sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// The scenery is generated, not stored: speeding up the generator must leave every island, mesa and
// noise texture as it was. Fingerprints of a few, taken before the generator was made faster.
TEST(GeneratedArt, StaysTheSameAsItWas) {
    TerrainDesc mesa = Island(21);
    mesa.profile = TerrainDesc::Profile::Mesa;
    mesa.skirt = 4;
    const struct {
        const char* name;
        MeshPtr mesh;
        uint64_t expected;
    } meshes[] = {{"island, high", TerrainMesh::Build(Island(3), 56), 6283586706678027793ull},
                  {"island, low", TerrainMesh::Build(Island(3), 8), 8729298582252736484ull},
                  {"mesa, high", TerrainMesh::Build(mesa, 56), 12001663371293473734ull}};
    for (const auto& m : meshes) {
        // The innermost call runs first: positions start the hash, normals continue it and colours
        // finish it. Changing that order changes the value even when the mesh is the same.
        const uint64_t h = Fingerprint(m.mesh->colors, Fingerprint(m.mesh->normals, Fingerprint(m.mesh->positions)));
        EXPECT_EQ(h, m.expected) << m.name;
    }
    EXPECT_EQ(Fingerprint(TextureGen::Noise(64, {0.8f, 0.8f, 0.8f, 1}, {1, 1, 1, 1}, 23, 6, 3)->Pixels()),
              8783054416448126526ull);
    EXPECT_EQ(Fingerprint(TextureGen::Water(64, {0, 0.3f, 0.5f, 1}, {0.1f, 0.5f, 0.7f, 1}, 5)->Pixels()),
              15493325180434078407ull);
    EXPECT_EQ(Fingerprint(TextureGen::Asphalt()->Pixels()), 11897879905751795617ull);
}

}  // namespace
}  // namespace engine::render
