#include "game/level/LevelFile.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WedgeCollider.h"
#include "engine/render/Camera.h"
#include "game/level/BirdsController.h"
#include "game/level/BirdsPathContainer.h"
#include "game/level/CamLookAt.h"
#include "game/level/CameraEffect.h"
#include "game/level/FinishEffect.h"
#include "game/level/HelicopterController.h"
#include "game/level/IntroCamAnim.h"
#include "game/level/MaterialOffSet.h"
#include "game/level/MoveDummy.h"
#include "game/level/TrackPieces.h"
#include "game/level/VehicleGetDownChecker.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

void LevelFogSettings::Start() {
    auto& settings = engine::render::RenderSettings::Of(world());
    settings.fog = true;
    settings.fogMode = fog.mode;
    settings.fogDensity = fog.density;
    settings.fogStartDistance = fog.start;
    settings.fogEndDistance = fog.end;
}

namespace {

// Builds one level beneath its root. The steps run in the order the level's objects have always
// been made, which is the order the scene walks them in.
class LevelBuilder {
public:
    LevelBuilder(engine::World& world, const LevelDesc& level, const LevelBuildOptions& options)
        : world_(world), level_(level), options_(options) {}

    GameObject* Build() {
        root_ = world_.CreateObject(level_.name, options_.parent);
        root_->SetActive(false);  // the run activates the chosen level
        BuildLevelData();
        BuildCourse();
        BuildEffectCams();
        BuildLevelTarget();
        BuildFinishEffects();
        BuildGetDownVehicles();
        BuildHelicopter();
        for (size_t f = 0; f < level_.actors.flocks.size(); ++f) BuildFlock(f);
        BuildSignsAndScrolls();
        return root_;
    }

private:
    GameObject* Make(const LevelItem& item, GameObject* parent) {
        GameObject* o = world_.CreateObject(item.name, parent);
        if (!item.tag.empty()) o->SetTag(item.tag);
        o->transform.SetPosition(item.position);
        o->transform.SetEulerAngles(item.rotation);
        return o;
    }

    void Decorate(GameObject& o, const LevelItem& item) const {
        if (options_.decorate) options_.decorate(o, item);
    }

    // A trigger box the size of the item.
    GameObject* Volume(const LevelItem& item, GameObject* parent) {
        GameObject* o = Make(item, parent);
        auto* box = o->AddComponent<engine::physics::BoxCollider>();
        box->size = item.size;
        box->isTrigger = true;
        return o;
    }

    void BuildLevelData() {
        data_ = root_->AddComponent<LevelData>();
        data_->gametype = level_.gameType;
        data_->isJumpStatic = level_.isJumpStatic;
        if (level_.sky) data_->skyboxMat = std::make_shared<engine::render::SkyMaterial>(*level_.sky);
        data_->myFogColor = level_.fogColor;
        if (level_.fog) root_->AddComponent<LevelFogSettings>()->fog = *level_.fog;
        root_->AddComponent<LevelDrivingLine>()->line = level_.drivingLine;
    }

    // One piece: a box or a wedge collider, or a stunt piece's collider and what makes it act.
    void BuildPiece(const LevelItem& p) {
        GameObject* o = Make(p, root_);
        if (p.solid && p.shape == "wedge") o->AddComponent<engine::physics::WedgeCollider>()->size = p.size;
        else if (p.solid && p.shape == "box") o->AddComponent<engine::physics::BoxCollider>()->size = p.size;
        else if (p.solid) TrackPieces::Equip(world_, *o, p);
        Decorate(*o, p);
    }

    // The start, the pieces the car drives on and hits, the triggers and the stars.
    void BuildCourse() {
        GameObject* start = Make(level_.start, root_);
        data_->startPos = start;
        Decorate(*start, level_.start);

        for (const LevelItem& p : level_.pieces) BuildPiece(p);
        for (const LevelItem& t : level_.triggers) Decorate(*Volume(t, root_), t);
        for (const LevelItem& s : level_.stars) Decorate(*Volume(s, root_), s);
    }

    // The effect cameras (empty slots kept, as the level's slot numbers count them) and the volumes
    // that start them.
    void BuildEffectCams() {
        for (const auto& cam : level_.effectCams) {
            if (!cam) {
                data_->effectCams.emplace_back();
                continue;
            }
            GameObject* o = Make(*cam, root_);
            auto* camera = o->AddComponent<engine::render::Camera>();
            camera->fieldOfView = cam->fieldOfView;
            camera->depth = 1;  // over the car's camera while it plays
            if (cam->lookAtCar) o->AddComponent<CamLookAt>();
            data_->effectCams.emplace_back(o);
            Decorate(*o, *cam);
        }
        for (const LevelItem& v : level_.cameraEffects) {
            GameObject* o = Volume(v, root_);
            o->AddComponent<CameraEffect>()->triggerValue = v.triggerValue;
            Decorate(*o, v);
        }
    }

    // The level's target sits at the level's origin and carries the intro camera, so hiding it when
    // the countdown panel comes in hands the view back to the car's camera; its marker is a child.
    void BuildLevelTarget() {
        if (!level_.levelTarget && !level_.intro) return;
        GameObject* target = world_.CreateObject("Level Target", root_);
        data_->levelTarget = target;
        if (level_.levelTarget) Decorate(*Make(*level_.levelTarget, target), *level_.levelTarget);
        if (level_.intro) BuildIntro(*target);
    }

    void BuildIntro(GameObject& target) {
        auto* intro = root_->AddComponent<IntroCamAnim>();
        LevelItem camItem = MakeItem(LevelPart::IntroCam, "Intro Camera");
        GameObject* cam = Make(camItem, &target);
        cam->AddComponent<engine::render::Camera>()->depth = 2;
        intro->introCam = cam;
        intro->carCam = options_.carCam;
        intro->showLastAnim = level_.intro->showLastAnim;
        intro->targetShowDelay = level_.intro->targetShowDelay;
        for (const LevelItem& t : level_.intro->targets) {
            GameObject* o = Make(t, root_);
            intro->allTargets.emplace_back(o);
            Decorate(*o, t);
        }
        Decorate(*cam, camItem);
    }

    void BuildFinishEffects() {
        if (level_.finishEffects.empty()) return;
        auto* finish = root_->AddComponent<FinishEffect>();
        for (const LevelItem& e : level_.finishEffects) {
            GameObject* o = Make(e, root_);
            o->SetActive(false);
            finish->effects.emplace_back(o);
            Decorate(*o, e);
        }
    }

    void BuildGetDownVehicles() {
        for (const LevelItem& v : level_.getDownVehicles) {
            GameObject* o = Make(v, root_);
            o->AddComponent<engine::physics::Rigidbody>()->mass = v.mass;
            o->AddComponent<engine::physics::BoxCollider>()->size = v.size;
            data_->getDownVehicles.emplace_back(o);
            Decorate(*o, v);
        }
        if (level_.getDownChecker) {
            GameObject* o = Volume(*level_.getDownChecker, root_);
            o->AddComponent<VehicleGetDownChecker>();
            Decorate(*o, *level_.getDownChecker);
        }
    }

    void BuildHelicopter() {
        const LevelActors& actors = level_.actors;
        if (!actors.helicopter) return;
        LevelItem item = MakeItem(LevelPart::Helicopter, "Helicopter");
        item.position = level_.start.position + *actors.helicopter;
        GameObject* o = Make(item, root_);
        auto* heli = o->AddComponent<HelicopterController>();
        heli->xOffSet = actors.helicopter->x;
        heli->yOffSet = actors.helicopter->y;
        heli->zOffSet = actors.helicopter->z;
        heli->followPlayer = true;
        Decorate(*o, item);
    }

    // A flock's path of waypoint volumes, then its birds.
    void BuildFlock(size_t f) {
        const LevelFlock& flock = level_.actors.flocks[f];
        GameObject* path = world_.CreateObject("Bird Path " + std::to_string(f + 1), root_);
        auto* container = path->AddComponent<BirdsPathContainer>();
        for (size_t w = 0; w < flock.waypoints.size(); ++w) {
            LevelItem item = MakeItem(LevelPart::BirdWaypoint, "Waypoint " + std::to_string(w + 1), "birdpath");
            item.position = flock.waypoints[w];
            item.size = Vec3(flock.volume);
            Decorate(*Volume(item, path), item);
        }
        // The birds start strung out along the leg into waypoint 1, a few metres apart, each a little
        // faster or slower than the flock's pace so they stay strung out.
        const Vec3 first = flock.waypoints.front(), last = flock.waypoints.back();
        const Vec3 along = glm::length(first - last) > 1e-3f ? glm::normalize(first - last) : Vec3(0, 0, 1);
        const Vec3 side = glm::length(glm::cross(Vec3(0, 1, 0), along)) > 1e-3f
                              ? glm::normalize(glm::cross(Vec3(0, 1, 0), along))
                              : Vec3(1, 0, 0);
        for (int b = 0; b < flock.birds; ++b) {
            LevelItem item = MakeItem(LevelPart::Bird, "Bird " + std::to_string(f + 1) + "." + std::to_string(b + 1));
            const float k = static_cast<float>(b);
            item.position = first - along * (flock.volume + 6 * k) + side * ((b % 2 ? 1.0f : -1.0f) * 2.5f * k) +
                            Vec3(0, (b % 3) - 1.0f, 0);
            item.color = flock.color;
            GameObject* o = Make(item, root_);
            o->transform.SetRotation(engine::math::LookRotation(along));
            auto* bird = o->AddComponent<BirdsController>();
            bird->pathContainer = container;
            bird->smooth = flock.smooth * (1.0f + 0.12f * (static_cast<float>((b * 7) % 5) - 2.0f) / 2.0f);
            // Sensed by its waypoints, never in the car's way.
            auto* body = o->AddComponent<engine::physics::Rigidbody>();
            body->sensedOnly = true;
            o->AddComponent<engine::physics::BoxCollider>()->size = Vec3(0.8f);
            Decorate(*o, item);
        }
    }

    // Signs that turn to face the camera, and the water and cloud surfaces whose texture drifts.
    void BuildSignsAndScrolls() {
        for (const LevelItem& sign : level_.actors.signs) {
            GameObject* o = Make(sign, root_);
            if (options_.carCam) o->AddComponent<MoveDummy>()->target = &options_.carCam->transform;
            else o->AddComponent<MoveDummy>();
            Decorate(*o, sign);
        }
        for (const LevelItem& sc : level_.actors.scrolls) {
            GameObject* o = Make(sc, root_);
            auto* offset = o->AddComponent<MaterialOffSet>();
            offset->ScrollSpeed = sc.scrollSpeed;
            offset->axis = sc.scrollAlongY ? OffSetAxis::y : OffSetAxis::x;
            Decorate(*o, sc);
        }
    }

    engine::World& world_;
    const LevelDesc& level_;
    const LevelBuildOptions& options_;
    GameObject* root_ = nullptr;
    LevelData* data_ = nullptr;
};

}  // namespace

GameObject* LevelFile::Build(engine::World& world, const LevelDesc& level, const BuildOptions& options) {
    GameObject* root = nullptr;
    world.Build([&] { root = LevelBuilder(world, level, options).Build(); });
    return root;
}

GameObject* LevelFile::Load(engine::World& world, const std::string& path, const std::string& name,
                            const BuildOptions& options) {
    auto level = Read(path, name);
    return level ? Build(world, *level, options) : nullptr;
}

}  // namespace game
