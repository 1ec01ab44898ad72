#pragma once
// A level as a designer writes it (content/levels/*.json, described in content/README.md), and the
// builder that turns it into an inactive level root carrying its LevelData. Reading is strict: a
// mistake refuses the whole level with one log line naming the file, the place and the field, and
// nothing of it is built.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyMaterial.h"
#include "engine/vehicle/DrivingLine.h"
#include "game/level/LevelData.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class ContentNode;

enum class LevelPart {
    Start,
    Piece,
    Trigger,
    Star,
    EffectCam,
    CameraEffectVolume,
    IntroCam,
    IntroTarget,
    LevelTarget,
    FinishEffectPoint,
    GetDownVehicle,
    GetDownChecker,
    Helicopter,
    Bird,
    BirdWaypoint,
    Sign,
    Scroll,
};

// One object of a level; the fields a part does not use keep their defaults.
struct LevelItem {
    LevelPart part = LevelPart::Piece;
    std::string name;
    std::string tag;     // triggers, and "Fail" on solid obstacles
    bool wedge = false;  // pieces: a ramp instead of a box
    // pieces: "box", "wedge" or a kind of TrackPieces ("loop", "bank", "halfpipe", "boost", "plank",
    // "slider", "swing")
    std::string shape = "box";
    std::string material;  // pieces: the kind of surface
    engine::Vec3 size{1};
    engine::Vec3 position{0};
    engine::Vec3 rotation{0};  // Euler degrees
    std::optional<Color32> color;
    bool solid = true;       // pieces: false is scenery without a collider
    float mass = 800;        // target vehicles, kg
    float fieldOfView = 60;  // effect cameras
    bool lookAtCar = false;  // effect cameras
    int triggerValue = 0;    // camera-effect volumes
    float scrollSpeed = 0;   // scrolling surfaces: texture repeats per second
    bool scrollAlongY = false;
    float tiles = 1;  // scrolling surfaces: texture repeats across the surface
    // Curved pieces: road width, radius (a loop's tightest, a curve's and a half-pipe wall's), the
    // curve's turn and lean in degrees, the half-pipe's length.
    float width = 8, radius = 8, angle = 90, bank = 20, length = 40;
    float strength = 30;                                   // boost pads: km/h added
    engine::Vec3 travel{0};                                // sliding blocks: from one end to the other
    float arm = 6, amplitude = 45, period = 4, phase = 0;  // moving blocks
};

// An item of `part` with its object's name and tag, the rest as the struct gives it.
inline LevelItem MakeItem(LevelPart part, std::string name, std::string tag = "") {
    LevelItem item;
    item.part = part;
    item.name = std::move(name);
    item.tag = std::move(tag);
    return item;
}

// A flock: birds that share one looping path of waypoints, each in a trigger volume.
struct LevelFlock {
    std::vector<engine::Vec3> waypoints;
    float volume = 14;  // side of each waypoint's volume, metres
    int birds = 3;
    float smooth = 0.1f;  // share of the way a bird closes per second (varied a little per bird)
    Color32 color{70, 74, 88, 255};
};

// The level's life: none of it takes part in the rules of a run.
struct LevelActors {
    std::optional<engine::Vec3> helicopter;  // its offset from the car
    std::vector<LevelFlock> flocks;
    std::vector<LevelItem> signs;    // turn to face the camera
    std::vector<LevelItem> scrolls;  // water and cloud surfaces whose texture drifts
};

struct LevelFog {
    engine::render::FogMode mode = engine::render::FogMode::Exponential;
    float density = 0.01f, start = 0, end = 300;
};

struct LevelIntro {
    std::vector<LevelItem> targets;
    bool showLastAnim = false;
    float targetShowDelay = 2;
};

struct LevelDesc {
    std::string file;  // as named in messages
    std::string name;
    LevelData::GameTypeEnum gameType = LevelData::GameTypeEnum::none;
    bool isJumpStatic = false;
    LevelItem start;
    std::vector<LevelItem> pieces, triggers, stars, cameraEffects, finishEffects, getDownVehicles;
    std::vector<std::optional<LevelItem>> effectCams;  // nullopt: an empty slot
    std::optional<LevelItem> getDownChecker, levelTarget;
    std::optional<LevelIntro> intro;
    engine::vehicle::DrivingLine drivingLine;
    std::optional<engine::render::SkyMaterial> sky;
    Color32 fogColor;
    std::optional<LevelFog> fog;
    LevelActors actors;
};

// The level's own fog, applied on its first frame (the scene's fog otherwise).
class LevelFogSettings : public engine::Component {
public:
    LevelFog fog;

protected:
    void Start() override;
};

// The autopilot's line of the level, on its root.
class LevelDrivingLine : public engine::Component {
public:
    engine::vehicle::DrivingLine line;
};

struct LevelBuildOptions {
    engine::GameObject* parent = nullptr;  // e.g. the scene's level container
    engine::GameObject* carCam = nullptr;  // the car's camera, where an intro starts from
    // Called for every object built from an item, so the scene can give it a look.
    std::function<void(engine::GameObject&, const LevelItem&)> decorate;
};

class LevelFile {
public:
    // Throws ContentError on the first mistake.
    static LevelDesc Parse(const nlohmann::json& json, const std::string& name);
    // Reads and checks a file; on a mistake logs the one line ("Scene") and gives nullopt.
    // `name` is how messages name the file (its path under content/).
    static std::optional<LevelDesc> Read(const std::string& path, const std::string& name,
                                         std::string* error = nullptr);

    // A sky and a fog as a level gives them (the environments' file gives them so too).
    static engine::render::SkyMaterial ParseSky(const ContentNode& n);
    static LevelFog ParseFog(const ContentNode& n);

    using BuildOptions = LevelBuildOptions;
    // An inactive root with its LevelData and everything of the level beneath it. Components wake
    // when the run activates the root.
    static engine::GameObject* Build(engine::World& world, const LevelDesc& level, const BuildOptions& options = {});
    // Read, then Build; nullptr when the file was refused.
    static engine::GameObject* Load(engine::World& world, const std::string& path, const std::string& name,
                                    const BuildOptions& options = {});
};

}  // namespace game
