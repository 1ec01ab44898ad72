#pragma once
// The renderers, cameras, lights and particle emitters that are active and enabled, kept up to date by
// their OnEnable/OnDisable, so a frame does not search every component of the world for them.
// One per world (a WorldSystem), in the order the components were enabled.
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace engine::render {

class Camera;
class Light;
class MeshRenderer;
class ParticleEmitter;

class RenderRegistry : public WorldSystem {
public:
    // The world's registry; asserts that it was added (systems are set up before the first frame).
    static RenderRegistry& Of(World& world);
    // Null when the world has none.
    static RenderRegistry* Find(World& world);

    template <class T>
    void Add(T* c) {
        auto& list = ListOf(c);
        if (std::find(list.begin(), list.end(), Ref<T>(c)) == list.end()) list.push_back(Ref<T>(c));
    }
    template <class T>
    void Remove(T* c) {
        auto& list = ListOf(c);
        std::erase_if(list, [c](const Ref<T>& r) { return r.Get() == c || !r.IsValid(); });
    }

    // Live entries, in enable order.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (const Ref<T>& r : ListOf(static_cast<T*>(nullptr)))
            if (T* t = r.Get()) out.push_back(t);
        return out;
    }
    const std::vector<Ref<MeshRenderer>>& Renderers() const { return renderers_; }

private:
    std::vector<Ref<MeshRenderer>>& ListOf(MeshRenderer*) { return renderers_; }
    std::vector<Ref<Camera>>& ListOf(Camera*) { return cameras_; }
    std::vector<Ref<Light>>& ListOf(Light*) { return lights_; }
    std::vector<Ref<ParticleEmitter>>& ListOf(ParticleEmitter*) { return emitters_; }
    const std::vector<Ref<MeshRenderer>>& ListOf(MeshRenderer*) const { return renderers_; }
    const std::vector<Ref<Camera>>& ListOf(Camera*) const { return cameras_; }
    const std::vector<Ref<Light>>& ListOf(Light*) const { return lights_; }
    const std::vector<Ref<ParticleEmitter>>& ListOf(ParticleEmitter*) const { return emitters_; }

    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ParticleEmitter>> emitters_;
};

}  // namespace engine::render
