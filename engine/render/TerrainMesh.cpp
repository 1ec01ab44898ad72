#include "engine/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/render/TextureGen.h"

namespace engine::render {
namespace {

float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Fractal noise in [0, 1] over the footprint's unit square.
float Fbm(const TerrainDesc& d, float u, float v) {
    float sum = 0, amp = 1, norm = 0, freq = static_cast<float>(std::max(d.noiseCells, 1));
    for (uint32_t o = 0; o < 4; ++o) {
        // A large period: the footprint is never tiled, only the lattice matters.
        sum += amp * TextureGen::ValueNoise(u * freq + 17.0f, v * freq + 31.0f, 1 << 16, d.seed * 7919u + o);
        norm += amp;
        amp *= 0.5f;
        freq *= 2;
    }
    return sum / norm;
}

Vec4 BandColor(const TerrainDesc& d, float share) {
    if (d.bands.empty()) return Vec4(1);
    Vec4 c = d.bands.front().color;
    for (size_t i = 1; i < d.bands.size(); ++i) {
        // A short blend at each band's edge, so strata read as soft lines, not steps of the grid.
        const float edge = d.bands[i].height;
        c = glm::mix(c, d.bands[i].color, Smoothstep(edge - 0.02f, edge + 0.02f, share));
    }
    return c;
}

}  // namespace

float TerrainMesh::Height(const TerrainDesc& d, float x, float z) {
    const Vec2 half = glm::max(d.size * 0.5f, Vec2(1e-3f));
    const float u = x / (2 * half.x) + 0.5f, v = z / (2 * half.y) + 0.5f;
    // The outline wobbles with the noise, so no footprint is a clean ellipse. The wobble only ever
    // shrinks it, so past the ellipse (a fifth of the grid) neither noise is needed.
    const float ellipse = glm::length(Vec2(x / half.x, z / half.y));
    if (ellipse >= 1.001f) return -d.skirt;
    const float wobble = 0.82f + 0.18f * Fbm(d, u * 0.5f + 3, v * 0.5f + 5);
    const float r = ellipse / wobble;
    if (r >= 1.0f) return -d.skirt;
    float shape;
    if (d.profile == TerrainDesc::Profile::Mesa) {
        // Cliffs between 0.78 and 0.9 of the radius; the top a few per cent broken. Past the cliffs'
        // foot the surface noise has nothing to break.
        if (r >= 0.92f) return -d.skirt * Smoothstep(0.9f, 1.0f, r);
        shape = Smoothstep(0.92f, 0.76f, r) * (0.94f + 0.06f * Fbm(d, u, v));
    } else {
        const float n = Fbm(d, u, v);
        shape = Smoothstep(1.0f, 0.0f, r);
        shape = shape * (1 - d.roughness + d.roughness * n);
    }
    return d.height * shape - d.skirt * Smoothstep(0.9f, 1.0f, r);
}

MeshPtr TerrainMesh::Build(const TerrainDesc& d, int resolution) {
    auto mesh = std::make_shared<Mesh>();
    Fill(d, resolution, *mesh);
    return mesh;
}

MeshPtr TerrainMesh::Deferred(const TerrainDesc& d, int resolution) {
    const Vec2 half = d.size * 0.5f;
    const Bounds bounds{{-half.x, -d.skirt, -half.y}, {half.x, std::max(d.height, 0.0f), half.y}};
    return Mesh::Deferred(bounds, [d, resolution](Mesh& mesh) { Fill(d, resolution, mesh); });
}

void TerrainMesh::Fill(const TerrainDesc& d, int resolution, Mesh& mesh) {
    const int n = std::max(resolution, 2);
    const size_t count = static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1);
    mesh.positions.resize(count);
    mesh.normals.resize(count);
    mesh.uvs.resize(count);
    mesh.colors.resize(count);
    const float step = std::min(d.size.x, d.size.y) / static_cast<float>(n);
    const float eps = std::max(step * 0.5f, 0.25f);
    const auto rows = [&](int firstRow, int endRow) {
        for (int j = firstRow; j < endRow; ++j)
            for (int i = 0; i <= n; ++i) {
                const size_t k = static_cast<size_t>(j) * static_cast<size_t>(n + 1) + static_cast<size_t>(i);
                const float u = static_cast<float>(i) / static_cast<float>(n),
                            v = static_cast<float>(j) / static_cast<float>(n);
                const float x = (u - 0.5f) * d.size.x, z = (v - 0.5f) * d.size.y;
                const float h = Height(d, x, z);
                mesh.positions[k] = {x, h, z};
                // Normals from the height function itself, not the grid, so every resolution lights alike.
                const float dx = Height(d, x + eps, z) - Height(d, x - eps, z);
                const float dz = Height(d, x, z + eps) - Height(d, x, z - eps);
                mesh.normals[k] = glm::normalize(Vec3(-dx, 2 * eps, -dz));
                mesh.uvs[k] = {u, v};
                mesh.colors[k] = BandColor(d, d.height > 0 ? std::max(h, 0.0f) / d.height : 0);
            }
    };
    // A scene's scenery asks for millions of noise samples while the player waits for the level, and
    // the rows are independent: a large grid is shared among the cores (the result is the same).
    const int threads = n >= 16 ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) : 1;
    const int share = (n + 1 + threads - 1) / threads;
    std::vector<std::thread> helpers;
    int t = 1;
    for (; t < threads; ++t) {
        try {
            helpers.emplace_back(rows, std::min(t * share, n + 1), std::min((t + 1) * share, n + 1));
        } catch (const std::system_error&) {
            break;  // no thread to be had: this one does the rest
        }
    }
    rows(0, std::min(share, n + 1));
    rows(std::min(t * share, n + 1), n + 1);
    for (std::thread& h : helpers) h.join();
    mesh.indices.clear();
    mesh.indices.reserve(static_cast<size_t>(n) * static_cast<size_t>(n) * 6);
    const auto at = [n](int i, int j) { return static_cast<uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Wound so that cross(b - a, c - a) points up (+Y): a, c then b in a left-handed world's view.
            const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), e = at(i + 1, j + 1);
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, e});
        }
}

}  // namespace engine::render
