/*
 * Turns the catalogue's JSON into cars, with mistakes travelling as ContentError. Read loads the
 * text and hands it to Parse, which checks the outer list and calls ReadCar for each element. A
 * mistake inside one car costs only that car, while one in the outer structure leaves the whole
 * list empty.
 */
#include "game/level/CarCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/level/ContentReader.h"

namespace game {

namespace {

CarEntry ReadCar(const ContentNode& n) {
    n.AllowKeys({"name", "price", "ratings", "tuning", "look"});
    CarEntry car;
    car.name = n.Need("name").String();
    car.price = n.Need("price").Integer(0, 100000000);
    const ContentNode r = n.Need("ratings");
    r.AllowKeys({"maxSpeed", "acceleration", "handling"});
    car.maxSpeed = r.Need("maxSpeed").Number(0, 100);
    car.acceleration = r.Need("acceleration").Number(0, 100);
    car.handling = r.Need("handling").Number(0, 100);

    const ContentNode t = n.Need("tuning");
    std::string key, what;
    auto tuning = engine::vehicle::ParseCarTuningStrict(t.Json(), {}, &key, &what);
    // An empty key means the mistake concerns the tuning object as a whole; otherwise the error is
    // raised at the named field. Fail has to throw, since the result is dereferenced right after.
    if (!tuning) {
        if (key.empty()) t.Fail(what);
        t.Need(key).Fail(what);
    }
    car.tuning = *tuning;

    // The look and each field in it are optional: without "nose" the car keeps "round". A wrong
    // value still refuses the whole car.
    if (auto l = n.Get("look")) {
        l->AllowKeys({"body", "bodyColor", "accentColor", "cabinColor", "rimColor", "nose", "spoiler", "wheelStyle"});
        CarLook& look = car.look;
        if (auto v = l->Get("body"))
            look.body =
                v->OneOf({"hatch", "coupe", "muscle", "pickup", "buggy", "van", "racer", "suv", "roadster", "truck"});
        if (auto v = l->Get("bodyColor")) look.bodyColor = v->Colour();
        if (auto v = l->Get("accentColor")) look.accentColor = v->Colour();
        if (auto v = l->Get("cabinColor")) look.cabinColor = v->Colour();
        if (auto v = l->Get("rimColor")) look.rimColor = v->Colour();
        if (auto v = l->Get("nose")) look.nose = v->OneOf({"round", "wedge", "flat"});
        if (auto v = l->Get("spoiler")) look.spoiler = v->OneOf({"none", "lip", "wing"});
        if (auto v = l->Get("wheelStyle")) look.wheelStyle = v->OneOf({"spokes", "disc", "star"});
    }
    return car;
}

}  // namespace

CarCatalogue CarCatalogue::Parse(const nlohmann::json& json, const std::string& name) {
    CarCatalogue out;
    auto refuse = [&](const ContentError& e) {
        engine::log::Get("Scene").error("car refused: {}", e.what());
        out.errors.push_back(e.what());
    };
    const ContentNode root = ContentNode::Root(json, name);
    std::vector<ContentNode> list;
    try {
        root.AllowKeys({"cars"});
        list = root.Need("cars").Items(1);
    } catch (const ContentError& e) {
        refuse(e);
        return out;
    }
    for (const ContentNode& n : list) {
        try {
            // ReadCar finishes before anything is appended, so a throw adds nothing and the catch
            // adds exactly one empty slot: if car 2 fails, cars[2] is empty and the next is still
            // cars[3].
            out.cars.emplace_back(ReadCar(n));
        } catch (const ContentError& e) {
            refuse(e);
            out.cars.emplace_back();
        }
    }
    return out;
}

CarCatalogue CarCatalogue::Read(const std::string& path, const std::string& name) {
    try {
        // Refusals that Parse has recorded do not reach this catch, so they are logged once.
        return Parse(ContentNode::Parse(ReadContentFile(path, name), name), name);
    } catch (const ContentError& e) {
        engine::log::Get("Scene").error("car refused: {}", e.what());
        CarCatalogue out;
        out.errors.push_back(e.what());
        return out;
    }
}

}  // namespace game
