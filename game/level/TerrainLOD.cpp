#include "game/level/TerrainLOD.h"

#include <algorithm>

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace render = engine::render;

namespace {

// The group number after "High ": decimal digits and nothing else.
bool ReadGroup(const std::string& name, int& group) {
    // "High " takes five characters, so the digits start at offset 5: "High 12" gives 12, while
    // "High" alone is too short.
    if (name.size() <= 5) return false;
    const char* begin = name.data() + 5;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(begin, end, group);
    // from_chars stops at the first character that is no digit, so the ptr test refuses "High 3b";
    // the last test refuses "High -3".
    return ec == std::errc() && ptr == end && group >= 0;
}

render::MeshRenderer* RendererOf(engine::World& world, const std::string& name) {
    engine::GameObject* o = world.Find(name);
    return o ? o->GetComponent<render::MeshRenderer>() : nullptr;
}

void Show(const engine::Ref<render::MeshRenderer>& r, bool on) {
    if (r) r->SetEnabled(on);
}

}  // namespace

void TerrainLOD::Start() {
    currentTimeToInterval = UpdateInterval;
    const std::string& name = gameObject().Name();
    if (name.find("High") != std::string::npos) {
        int group = 0;
        if (!ReadGroup(name, group)) {
            engine::log::Get("Scene").warn("'{}': no group number after \"High \"; no detail switch", name);
            return;
        }
        LOD0 = gameObject().GetComponent<render::MeshRenderer>();
        // The renderer is looked up, not the partner's component, so it does not matter whether
        // the partner has already dropped that component. A partner not found is skipped by Show.
        if (auto* r = RendererOf(world(), "Medium " + std::to_string(group))) LOD1 = r;
        if (auto* r = RendererOf(world(), "Low " + std::to_string(group))) LOD2 = r;
        switching_ = true;
        return;
    }
    // A medium or low version: hidden until the high version's component shows it.
    if (auto* own = gameObject().GetComponent<render::MeshRenderer>()) {
        own->SetEnabled(false);
        own->castShadows = false;
    }
    // Keep this last: the component must not be used once it is destroyed.
    world().DestroyImmediate(this);
}

void TerrainLOD::Update() {
    if (!switching_) return;
    if (currentTimeToInterval > 0) {
        currentTimeToInterval -= world().time.DeltaTime();
        return;
    }
    currentTimeToInterval = UpdateInterval;
    render::Camera* camera = render::Camera::Main(world());
    if (!camera) {
        if (!warned_)
            engine::log::Get("Scene").warn("'{}': no camera to measure the distance from", gameObject().Name());
        warned_ = true;
        return;
    }
    const engine::Vec3 a = camera->transform().Position(), b = transform().Position();
    // Lower graphics settings switch to the lighter versions nearer.
    const float d = glm::length(engine::Vec2(a.x - b.x, a.z - b.z)) / std::max(distanceScale, 0.05f);
    if (d < DistanceLOD1) {
        if (LOD == LOD_LEVEL::LOD0) return;
        LOD = LOD_LEVEL::LOD0;
        Show(LOD0, true);
        Show(LOD1, false);
        Show(LOD2, false);
    } else if (d < DistanceLOD2) {
        if (LOD == LOD_LEVEL::LOD1) return;
        LOD = LOD_LEVEL::LOD1;
        Show(LOD0, false);
        Show(LOD1, true);
        Show(LOD2, false);
    } else {
        if (LOD == LOD_LEVEL::LOD2) return;
        LOD = LOD_LEVEL::LOD2;
        Show(LOD0, false);
        Show(LOD1, false);
        Show(LOD2, true);
    }
}

}  // namespace game
