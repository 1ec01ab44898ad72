#pragma once
// A distance switch between three versions of a large scenery mesh, objects named "High n", "Medium n"
// and "Low n" that all carry this component. The high version's component finds its partners by name
// and, every `UpdateInterval` seconds, shows the version for the main camera's horizontal distance;
// the partners hide themselves and drop their own component on their first frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::render {
class MeshRenderer;
}

namespace game {

enum class LOD_LEVEL { LOD0 = 0, LOD1 = 1, LOD2 = 2 };

class TerrainLOD : public engine::Component {
public:
    engine::Ref<engine::render::MeshRenderer> LOD0, LOD1, LOD2;  // high, medium, low
    float DistanceLOD1 = 250;
    float DistanceLOD2 = 500;
    float UpdateInterval = 0.2f;  // seconds
    float currentTimeToInterval = 0;
    // Every landscape's switch distances are multiplied by this (the graphics setting's detail).
    static inline float distanceScale = 1;
    LOD_LEVEL LOD = LOD_LEVEL::LOD0;

protected:
    void Start() override;
    void Update() override;

private:
    bool switching_ = false;  // a high version with a readable group number
    bool warned_ = false;
};

}  // namespace game
