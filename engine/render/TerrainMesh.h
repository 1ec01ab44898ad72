#pragma once
// Large scenery (islands, mesas, hills) from one seeded description: a height field over an
// elliptical footprint, sampled on a grid of any resolution. Every resolution samples the same
// heights, so the high, medium and low versions of a piece share their outline and silhouette and a
// switch between them is barely seen. Colours come from height bands, as vertex colours.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine::render {

struct TerrainBand {
    float height;  // share of the peak height (0 base, 1 peak) from which this colour holds
    Vec4 color;
};

struct TerrainDesc {
    enum class Profile {
        Dome,  // a rounded hill falling off to its shore
        Mesa,  // steep cliffs round a flat, slightly broken top
    };
    uint32_t seed = 1;
    Vec2 size{200, 200};  // footprint across x and z, metres
    float height = 60;    // the peak above the base
    Profile profile = Profile::Dome;
    float roughness = 0.35f;  // share of the height that the noise may take away
    int noiseCells = 4;       // features across the footprint
    float skirt = 6;          // the rim goes this far below the base, so no gap shows at the waterline
    std::vector<TerrainBand> bands{{0, {0.93f, 0.86f, 0.66f, 1}}, {0.12f, {0.30f, 0.56f, 0.24f, 1}}};
};

class TerrainMesh {
public:
    // Height above the base at (x, z) in the footprint's own space (centre at the origin); the skirt's
    // depth below the base outside it.
    static float Height(const TerrainDesc& desc, float x, float z);
    // A grid of `resolution` cells per side (at least 2) over the footprint; base at y = 0.
    static MeshPtr Build(const TerrainDesc& desc, int resolution);
    // The same grid, made on its first draw (see Mesh::Deferred); until then its bounds are the
    // footprint from the skirt's depth to the peak.
    static MeshPtr Deferred(const TerrainDesc& desc, int resolution);

private:
    static void Fill(const TerrainDesc& desc, int resolution, Mesh& mesh);
};

}  // namespace engine::render
