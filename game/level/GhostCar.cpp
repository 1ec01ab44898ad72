#include "game/level/GhostCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameManager.h"

namespace game {

namespace {

// Every renderer under `object` drawn see-through and pale, casting no shadow: the ghost is told from
// the player's car by its brightness and translucency, whatever the colours of the two cars.
void MakeTranslucent(engine::GameObject& object, float opacity) {
    for (auto* renderer : object.GetComponents<engine::render::MeshRenderer>()) {
        engine::render::Material& m = renderer->OwnMaterial();
        m.color.a *= opacity;
        m.transparent = true;
        m.specular *= 0.5f;
        m.emission += engine::Vec3(0.32f, 0.34f, 0.38f);
        renderer->castShadows = false;
    }
    for (engine::Transform* child : object.transform.Children()) MakeTranslucent(child->gameObject(), opacity);
}

}  // namespace

void GhostCar::Build() {
    engine::GameObject* body = world().CreateObject("Ghost Body", &gameObject());
    if (dress) dress(*body, run_->car);
    MakeTranslucent(*body, opacity);
    body_ = body;
}

void GhostCar::LateUpdate() {
    GameManager* gm = GameManager::_instance();
    if (!gm) return;
    if (!chosen_) {
        if (!gm->myCar) return;
        chosen_ = true;
        if (choose) run_ = choose();
        if (!run_) return;
        Build();
    }
    if (!run_) return;
    const double sinceGo = gm->goTime >= 0 ? world().time.Now() - gm->goTime : 0.0;
    if (const auto pose = run_->PoseAfterGo(sinceGo))
        transform().SetPositionAndRotation(pose->position, pose->rotation);
}

}  // namespace game
