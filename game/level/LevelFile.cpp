#include "game/level/LevelFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/level/ContentReader.h"

namespace game {

using engine::Vec3;

namespace {

constexpr float kStarSize = 1.6f;

// The position is required, while a missing rotation means no turn. The rotation is kept as Euler
// angles, which Build passes on as such.
void Pose(const ContentNode& n, LevelItem& item) {
    item.position = n.Need("position").Vector();
    item.rotation = n.VectorOr("rotation", Vec3(0));
}

LevelItem Start(const ContentNode& n) {
    n.AllowKeys({"position", "rotation"});
    LevelItem item = MakeItem(LevelPart::Start, "Start");
    Pose(n, item);
    return item;
}

LevelItem Piece(const ContentNode& n) {
    LevelItem item = MakeItem(LevelPart::Piece, "");
    item.shape =
        n.Need("shape").OneOf({"box", "wedge", "loop", "bank", "halfpipe", "boost", "plank", "slider", "swing"});
    item.wedge = item.shape == "wedge";
    const bool curved = item.shape == "loop" || item.shape == "bank" || item.shape == "halfpipe";
    std::vector<std::string_view> keys{"shape", "material", "position", "rotation", "color", "tag", "name"};
    if (!curved) keys.push_back("size");
    if (item.shape == "box" || item.shape == "wedge" || item.shape == "plank") keys.push_back("solid");
    if (curved) keys.insert(keys.end(), {"width", "radius"});
    if (item.shape == "bank") keys.insert(keys.end(), {"angle", "bank"});
    if (item.shape == "halfpipe") keys.push_back("length");
    if (item.shape == "boost") keys.push_back("strength");
    if (item.shape == "slider") keys.insert(keys.end(), {"travel", "period", "phase"});
    if (item.shape == "swing") keys.insert(keys.end(), {"arm", "amplitude", "period", "phase"});
    n.AllowKeys(keys);
    // The new kinds have a look of their own unless told otherwise.
    const char* kindLook = item.shape == "loop" || item.shape == "bank"      ? "asphalt"
                           : item.shape == "halfpipe"                        ? "concrete"
                           : item.shape == "boost"                           ? "boost"
                           : item.shape == "plank"                           ? "wood"
                           : item.shape == "slider" || item.shape == "swing" ? "hazard"
                                                                             : nullptr;
    const std::initializer_list<std::string_view> materials{"asphalt",  "bridge",  "kicker", "pillar", "barrier",
                                                            "concrete", "checker", "hazard", "grass",  "rock",
                                                            "water",    "wood",    "boost",  "roof",   "tower"};
    item.material = kindLook && !n.Has("material") ? kindLook : n.Need("material").OneOf(materials);
    if (curved) {
        item.width = n.Need("width").Number(1, 50);
        item.radius = n.Need("radius").Number(item.shape == "loop" ? 3.0f : 1.0f, 500);
        if (item.shape == "bank") {
            item.angle = n.Need("angle").Number(-180, 180);
            if (item.angle == 0) n.Need("angle").Fail("a curve must turn");
            item.bank = n.Has("bank") ? n.Need("bank").Number(0, 60) : 20.0f;
        }
        if (item.shape == "halfpipe") item.length = n.Need("length").Number(1, 1000);
        item.size = Vec3(item.width + 2 * (item.shape == "halfpipe" ? item.radius : 0), 1, item.length);
    } else {
        item.size = n.Need("size").Size();
    }
    Pose(n, item);
    if (auto c = n.Get("color")) item.color = c->Colour();
    if (auto t = n.Get("tag")) item.tag = t->OneOf({"Fail"});
    item.solid = n.BoolOr("solid", true);
    if (!item.solid && !item.tag.empty()) n.Need("tag").Fail("a piece without a collider cannot be a fail obstacle");
    if (item.shape == "boost") {
        if (!item.tag.empty()) n.Need("tag").Fail("a boost pad cannot be a fail obstacle");
        item.strength = n.Has("strength") ? n.Need("strength").Number(1, 200) : 30.0f;
    }
    if (item.shape == "slider") {
        item.travel = n.Need("travel").Vector();
        item.period = n.Has("period") ? n.Need("period").Number(0.2f, 120) : 4.0f;
        item.phase = n.Has("phase") ? n.Need("phase").Number(0, 1) : 0.0f;
    }
    if (item.shape == "swing") {
        item.arm = n.Need("arm").Number(0.5f, 100);
        item.amplitude = n.Has("amplitude") ? n.Need("amplitude").Number(1, 170) : 45.0f;
        item.period = n.Has("period") ? n.Need("period").Number(0.2f, 120) : 4.0f;
        item.phase = n.Has("phase") ? n.Need("phase").Number(0, 1) : 0.0f;
    }
    item.name = n.Has("name") ? n.Need("name").String() : (item.wedge ? "Ramp" : "Piece");
    return item;
}

LevelItem Volume(const ContentNode& n, LevelPart part, const char* name) {
    LevelItem item = MakeItem(part, name);
    item.size = n.Need("size").Size();
    Pose(n, item);
    return item;
}

LevelItem Trigger(const ContentNode& n) {
    n.AllowKeys({"tag", "size", "position", "rotation", "name"});
    // The name given here is provisional. It is replaced two lines down by the file's name for the
    // trigger or else by its tag, so an unnamed finish is called "Finish".
    LevelItem item = Volume(n, LevelPart::Trigger, "Trigger");
    item.tag = n.Need("tag").OneOf({"Finish", "Park", "Fail", "AiCarTrigger"});
    item.name = n.Has("name") ? n.Need("name").String() : item.tag;
    return item;
}

LevelItem Marker(const ContentNode& n, LevelPart part, const char* name) {
    n.AllowKeys({"position", "rotation"});
    LevelItem item = MakeItem(part, name);
    Pose(n, item);
    return item;
}

engine::vehicle::DrivingLine Line(const ContentNode& n) {
    engine::vehicle::DrivingLine line;
    // A line needs at least two points to have a direction.
    for (const ContentNode& p : n.Items(2)) {
        p.AllowKeys({"x", "y", "z", "speed"});
        // A point without a speed gets 60; a given speed must lie between 0 and 400.
        line.points.push_back({{p.Need("x").Number(), p.Need("y").Number(), p.Need("z").Number()},
                               p.Has("speed") ? p.Need("speed").Number(0, 400) : 60.0f});
    }
    return line;
}

}  // namespace

engine::render::SkyMaterial LevelFile::ParseSky(const ContentNode& n) {
    n.AllowKeys({"top", "horizon", "bottom", "sunColor", "sunSize", "horizonSharpness"});
    engine::render::SkyMaterial sky;
    if (auto c = n.Get("top")) sky.topColor = c->Colour().ToVec4();
    if (auto c = n.Get("horizon")) sky.horizonColor = c->Colour().ToVec4();
    if (auto c = n.Get("bottom")) sky.bottomColor = c->Colour().ToVec4();
    if (auto c = n.Get("sunColor")) sky.sunColor = c->Colour().ToVec4();
    if (auto v = n.Get("sunSize")) sky.sunSize = v->Number(0, 0.5f);
    if (auto v = n.Get("horizonSharpness")) sky.horizonSharpness = v->Number(0.01f, 100);
    return sky;
}

LevelFog LevelFile::ParseFog(const ContentNode& n) {
    n.AllowKeys({"mode", "density", "start", "end"});
    LevelFog fog;
    const std::string mode = n.Need("mode").OneOf({"linear", "exponential", "exponentialSquared"});
    if (mode == "linear") {
        fog.mode = engine::render::FogMode::Linear;
        fog.start = n.Need("start").Number(0, 1e6f);
        fog.end = n.Need("end").Number(0, 1e6f);
        if (fog.end <= fog.start) n.Need("end").Fail("must lie beyond start");
    } else {
        fog.mode =
            mode == "exponential" ? engine::render::FogMode::Exponential : engine::render::FogMode::ExponentialSquared;
        fog.density = n.Need("density").Number(0, 10);
    }
    return fog;
}

namespace {

LevelActors Actors(const ContentNode& n) {
    n.AllowKeys({"helicopter", "flocks", "signs", "scrolls"});
    LevelActors actors;
    if (auto h = n.Get("helicopter")) {
        h->AllowKeys({"offset"});
        actors.helicopter = h->VectorOr("offset", Vec3(10));
    }
    if (auto list = n.Get("flocks"))
        for (const ContentNode& f : list->Items()) {
            f.AllowKeys({"waypoints", "volume", "birds", "smooth", "color"});
            LevelFlock flock;
            // A path needs a waypoint; a loop worth flying needs two.
            for (const ContentNode& w : f.Need("waypoints").Items(2)) flock.waypoints.push_back(w.Vector());
            if (auto v = f.Get("volume")) flock.volume = v->Number(2, 100);
            if (auto b = f.Get("birds")) flock.birds = b->Integer(1, 12);
            if (auto v = f.Get("smooth")) flock.smooth = v->Number(0.01f, 2);
            if (auto c = f.Get("color")) flock.color = c->Colour();
            actors.flocks.push_back(std::move(flock));
        }
    if (auto list = n.Get("signs"))
        for (const ContentNode& sign : list->Items()) {
            sign.AllowKeys({"position", "color"});
            LevelItem item = MakeItem(LevelPart::Sign, "Sign");
            item.position = sign.Need("position").Vector();
            if (auto c = sign.Get("color")) item.color = c->Colour();
            actors.signs.push_back(item);
        }
    if (auto list = n.Get("scrolls"))
        for (const ContentNode& sc : list->Items()) {
            sc.AllowKeys({"kind", "size", "position", "speed", "axis", "tiles", "color"});
            LevelItem item = MakeItem(LevelPart::Scroll, "");
            item.material = sc.Need("kind").OneOf({"water", "clouds"});
            item.name = item.material == "water" ? "Scrolling Water" : "Scrolling Clouds";
            item.size = sc.Need("size").Size();
            item.position = sc.Need("position").Vector();
            item.scrollSpeed = sc.Has("speed") ? sc.Need("speed").Number(-10, 10) : 0.2f;
            item.scrollAlongY = sc.Has("axis") && sc.Need("axis").OneOf({"x", "y"}) == "y";
            if (auto t = sc.Get("tiles")) item.tiles = t->Number(0.01f, 1000);
            if (auto c = sc.Get("color")) item.color = c->Colour();
            actors.scrolls.push_back(item);
        }
    return actors;
}

}  // namespace

LevelDesc LevelFile::Parse(const nlohmann::json& json, const std::string& name) {
    const ContentNode root = ContentNode::Root(json, name);
    root.AllowKeys({"name", "gameType", "isJumpStatic", "start", "pieces", "triggers", "stars", "effectCams",
                    "cameraEffects", "intro", "levelTarget", "finishEffects", "getDownVehicles", "getDownChecker",
                    "drivingLine", "sky", "fogColor", "fog", "actors"});
    LevelDesc level;
    level.file = name;
    level.name = root.Has("name") ? root.Need("name").String() : name;
    if (auto t = root.Get("gameType"))
        level.gameType = t->OneOf({"none", "getDownVehicles"}) == "none" ? LevelData::GameTypeEnum::none
                                                                         : LevelData::GameTypeEnum::getDownVehicles;
    level.isJumpStatic = root.BoolOr("isJumpStatic", false);
    level.start = Start(root.Need("start"));
    for (const ContentNode& n : root.Need("pieces").Items(1)) {
        level.pieces.push_back(Piece(n));
        // Upside down at a loop's top the car's short ground probe finds nothing, and the in-air hold
        // would stop it turning with the loop.
        if (level.pieces.back().shape == "loop" && !level.isJumpStatic)
            n.Fail("a loop needs \"isJumpStatic\": true on its level (the in-air hold stops a car at its top)");
    }
    if (auto list = root.Get("triggers"))
        for (const ContentNode& n : list->Items()) level.triggers.push_back(Trigger(n));
    if (auto list = root.Get("stars"))
        for (const ContentNode& n : list->Items()) {
            LevelItem star = MakeItem(LevelPart::Star, "Star", "Star");
            star.size = Vec3(kStarSize);
            star.position = n.Vector();
            level.stars.push_back(star);
        }
    if (auto list = root.Get("effectCams"))
        for (const ContentNode& n : list->Items()) {
            if (n.IsNull()) {
                level.effectCams.emplace_back();
                continue;
            }
            n.AllowKeys({"position", "rotation", "fieldOfView", "lookAtCar"});
            LevelItem cam = MakeItem(LevelPart::EffectCam, "Effect Camera");
            Pose(n, cam);
            if (auto f = n.Get("fieldOfView")) cam.fieldOfView = f->Number(5, 170);
            cam.lookAtCar = n.BoolOr("lookAtCar", false);
            level.effectCams.push_back(cam);
        }
    if (auto list = root.Get("cameraEffects"))
        for (const ContentNode& n : list->Items()) {
            n.AllowKeys({"size", "position", "rotation", "triggerValue"});
            LevelItem v = Volume(n, LevelPart::CameraEffectVolume, "Camera Effect");
            if (auto t = n.Get("triggerValue")) v.triggerValue = t->Integer(0, 1000);
            level.cameraEffects.push_back(v);
        }
    if (auto n = root.Get("intro")) {
        n->AllowKeys({"targets", "showLastAnim", "targetShowDelay"});
        LevelIntro intro;
        for (const ContentNode& t : n->Need("targets").Items())
            intro.targets.push_back(Marker(t, LevelPart::IntroTarget, "Intro Target"));
        intro.showLastAnim = n->BoolOr("showLastAnim", false);
        if (auto d = n->Get("targetShowDelay")) intro.targetShowDelay = d->Number(0.1f, 60);
        level.intro = intro;
    }
    if (auto n = root.Get("levelTarget")) level.levelTarget = Marker(*n, LevelPart::LevelTarget, "Level Target");
    if (auto list = root.Get("finishEffects"))
        for (const ContentNode& n : list->Items())
            level.finishEffects.push_back(Marker(n, LevelPart::FinishEffectPoint, "Finish Effect"));
    const bool getDown = level.gameType == LevelData::GameTypeEnum::getDownVehicles;
    if (auto list = root.Get("getDownVehicles")) {
        if (!getDown) list->Fail("only a level of gameType \"getDownVehicles\" has target vehicles");
        for (const ContentNode& n : list->Items(1)) {
            n.AllowKeys({"size", "position", "rotation", "mass", "color"});
            LevelItem v = Volume(n, LevelPart::GetDownVehicle, "Target Vehicle");
            v.tag = "GetDownVechicle";
            if (auto m = n.Get("mass")) v.mass = m->Number(1, 100000);
            if (auto c = n.Get("color")) v.color = c->Colour();
            level.getDownVehicles.push_back(v);
        }
    } else if (getDown) {
        root.Need("getDownVehicles");
    }
    if (auto n = root.Get("getDownChecker")) {
        if (!getDown) n->Fail("only a level of gameType \"getDownVehicles\" has a checker");
        n->AllowKeys({"size", "position", "rotation"});
        level.getDownChecker = Volume(*n, LevelPart::GetDownChecker, "Get Down Checker");
    } else if (getDown) {
        root.Need("getDownChecker");
    }
    if (!getDown) {
        bool finish = false;
        for (const LevelItem& t : level.triggers) finish = finish || t.tag == "Finish";
        if (!finish) root.Need("triggers").Fail("a level of gameType \"none\" needs a \"Finish\" trigger");
    }
    level.drivingLine = Line(root.Need("drivingLine"));
    if (auto n = root.Get("sky")) level.sky = ParseSky(*n);
    if (auto n = root.Get("fogColor")) {
        if (!level.sky) n->Fail("the fog colour goes with a level sky; give \"sky\" too");
        level.fogColor = n->Colour();
    }
    if (auto n = root.Get("fog")) level.fog = ParseFog(*n);
    if (auto n = root.Get("actors")) level.actors = Actors(*n);
    return level;
}

// Returns an empty optional when the file is refused, with the reason logged and also copied to
// error if the caller passed a pointer. On success error is left untouched, so the result is what
// tells the two apart. Exceptions other than ContentError pass through.
std::optional<LevelDesc> LevelFile::Read(const std::string& path, const std::string& name, std::string* error) {
    try {
        return Parse(ContentNode::Parse(ReadContentFile(path, name), name), name);
    } catch (const ContentError& e) {
        engine::log::Get("Scene").error("level refused: {}", e.what());
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace game
