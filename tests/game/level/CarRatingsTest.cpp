// The car page's bars must tell the truth: every car of content/cars.json is driven on flat ground with
// the real vehicle physics, and the order of its ratings must agree with what was measured — top
// speed for "maxSpeed", the 0-100 km/h time for "acceleration" and the sideways grip in a full-lock
// turn at 70 km/h for "handling".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/level/CarCatalogue.h"
#include "support/ContentDir.h"

namespace game {
namespace {

using engine::Vec3;
using engine::vehicle::CarController;
using engine::vehicle::CarInput;
using engine::vehicle::CarInputProvider;
using engine::vehicle::CarTuning;

constexpr double kFrame = 1.0 / 60.0;

struct Measured {
    float topSpeedKmh = 0;   // after 40 s of full throttle
    float zeroTo100 = 1e9f;  // seconds
    float lateralAccel = 0;  // m/s^2 in a full-lock turn at 70 km/h
    float driftX = 0;        // sideways metres after the straight run
};

// Full throttle, or a speed held by a simple controller while steering.
struct TestDriver : CarInputProvider {
    std::optional<float> holdKmh;
    float steer = 0;
    CarInput ProvideInput(const CarController& car) override {
        CarInput in;
        in.steer = steer;
        in.throttle = holdKmh ? std::clamp((*holdKmh - car.SpeedKmh()) * 0.2f, 0.0f, 1.0f) : 1.0f;
        return in;
    }
};

class Proving {
public:
    explicit Proving(const CarTuning& tuning) {
        world.AddSystem<engine::physics::PhysicsWorld>();
        engine::GameObject* ground = world.CreateObject("Ground");
        ground->transform.SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::physics::BoxCollider>()->size = {3000, 1, 3000};
        car = CarController::CreateCar(world, tuning, {0, CarController::RideHeight(tuning), -1400})
                  ->GetComponent<CarController>();
        car->SetInputProvider(&driver);
    }
    void Step() { world.Step(kFrame); }
    double Now() const { return world.time.Now(); }

    engine::World world;
    TestDriver driver;
    CarController* car = nullptr;
};

Measured Measure(const CarTuning& tuning) {
    Measured m;
    {
        Proving p(tuning);
        p.Step();
        const double start = p.Now();
        float before = 0;
        while (p.Now() - start < 40) {
            p.Step();
            const float v = p.car->SpeedKmh();
            if (m.zeroTo100 > 1e8f && v >= 100) {
                // Between the two frames that straddle 100 km/h.
                const float f = (100 - before) / std::max(v - before, 1e-3f);
                m.zeroTo100 = static_cast<float>(p.Now() - start - kFrame * (1 - f));
            }
            before = v;
        }
        m.topSpeedKmh = p.car->SpeedKmh();
        m.driftX = p.car->transform().Position().x;
    }
    {
        Proving p(tuning);
        p.driver.holdKmh = 70;
        for (int i = 0; i < 8 * 60; ++i) p.Step();
        p.driver.steer = 1;
        for (int i = 0; i < 2 * 60; ++i) p.Step();
        // Lateral acceleration = speed x how fast the direction of travel turns (not the nose, which
        // a sliding car swings round without gripping), over one more second of the turn.
        auto course = [&] {
            const Vec3 v = p.car->Body()->Velocity();
            return std::atan2(v.x, v.z);
        };
        float course0 = course(), turned = 0, speed = 0;
        for (int i = 0; i < 60; ++i) {
            p.Step();
            const float c = course();
            turned += std::remainder(c - course0, 2 * 3.14159265f);
            course0 = c;
            speed += p.car->SpeedKmh() / 3.6f / 60;
        }
        m.lateralAccel = speed * turned;
    }
    return m;
}

struct Car {
    CarEntry entry;
    Measured measured;
};

const std::vector<Car>& Cars() {
    static const std::vector<Car> cars = [] {
        std::vector<Car> out;
        const CarCatalogue catalogue = CarCatalogue::Read(testing_support::ContentDir() + "/cars.json", "cars.json");
        for (const auto& c : catalogue.cars)
            if (c) out.push_back({*c, Measure(c->tuning)});
        return out;
    }();
    return cars;
}

TEST(CarCatalogueContent, HoldsTenCarsEachReadWhole) {
    const CarCatalogue catalogue = CarCatalogue::Read(testing_support::ContentDir() + "/cars.json", "cars.json");
    EXPECT_TRUE(catalogue.errors.empty()) << catalogue.errors.front();
    ASSERT_EQ(catalogue.cars.size(), 10u);
    for (size_t i = 0; i < catalogue.cars.size(); ++i) ASSERT_TRUE(catalogue.cars[i]) << "car " << i;
    EXPECT_EQ(catalogue.cars[0]->price, 0) << "car 0 is owned from the start";
}

TEST(CarCatalogueContent, EachCarHasItsOwnShapeAndColours) {
    const auto& cars = Cars();
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = i + 1; j < cars.size(); ++j) {
            const CarLook &a = cars[i].entry.look, &b = cars[j].entry.look;
            EXPECT_NE(a.body, b.body) << cars[i].entry.name << " and " << cars[j].entry.name << " share a body";
            const auto& ca = a.bodyColor;
            const auto& cb = b.bodyColor;
            const int d = std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
            EXPECT_GT(d, 60) << cars[i].entry.name << " and " << cars[j].entry.name << " look alike";
        }
}

TEST(CarCatalogueContent, DearerCarsCostMore) {
    const auto& cars = Cars();
    for (size_t i = 1; i < cars.size(); ++i)
        EXPECT_GT(cars[i].entry.price, cars[i - 1].entry.price) << cars[i].entry.name;
}

// One car on flat ground: it reaches its tuned top speed, goes straight, and gets to 100 km/h.
class CarOnFlatGround : public ::testing::TestWithParam<size_t> {};

TEST_P(CarOnFlatGround, DrivesAsItsTuningSays) {
    ASSERT_LT(GetParam(), Cars().size());
    const Car& car = Cars()[GetParam()];
    const Measured& m = car.measured;
    RecordProperty("topSpeedKmh", std::to_string(m.topSpeedKmh));
    RecordProperty("zeroTo100", std::to_string(m.zeroTo100));
    RecordProperty("lateralAccel", std::to_string(m.lateralAccel));
    std::printf("%-8s top %6.1f km/h  0-100 %5.2f s  lateral %5.2f m/s2\n", car.entry.name.c_str(), m.topSpeedKmh,
                m.zeroTo100, m.lateralAccel);
    EXPECT_NEAR(m.topSpeedKmh, car.entry.tuning.topSpeedKmh, 0.06f * car.entry.tuning.topSpeedKmh);
    EXPECT_LT(m.zeroTo100, 20.0f) << "every car reaches 100 km/h";
    EXPECT_LT(std::fabs(m.driftX), 1.0f) << "runs straight";
    EXPECT_GT(m.lateralAccel, 3.0f) << "turns";
}

INSTANTIATE_TEST_SUITE_P(Cars, CarOnFlatGround, ::testing::Range<size_t>(0, 10), [](const auto& paramInfo) {
    return paramInfo.param < Cars().size() ? Cars()[paramInfo.param].entry.name
                                           : "Car" + std::to_string(paramInfo.param);
});

// Every pair of cars whose ratings differ must differ the same way when measured; equal ratings
// allow only a small difference.
struct RatingCase {
    const char* rating;
    float (*rated)(const CarEntry&);
    float (*measured)(const Measured&);  // higher is better
    float tie;                           // measured difference that counts as equal
};
void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.rating; }

class RatingOrder : public ::testing::TestWithParam<RatingCase> {};

TEST_P(RatingOrder, AgreesWithTheMeasurements) {
    const RatingCase& c = GetParam();
    const auto& cars = Cars();
    ASSERT_EQ(cars.size(), 10u);
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = 0; j < cars.size(); ++j) {
            if (i == j) continue;
            const float ri = c.rated(cars[i].entry), rj = c.rated(cars[j].entry);
            const float mi = c.measured(cars[i].measured), mj = c.measured(cars[j].measured);
            if (ri > rj) {
                EXPECT_GT(mi, mj) << c.rating << ": " << cars[i].entry.name << " (" << ri << ", measured " << mi
                                  << ") is rated above " << cars[j].entry.name << " (" << rj << ", measured " << mj
                                  << ")";
            } else if (ri == rj && i < j) {
                EXPECT_NEAR(mi, mj, c.tie)
                    << c.rating << ": " << cars[i].entry.name << " and " << cars[j].entry.name << " share a rating";
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Ratings, RatingOrder,
                         ::testing::Values(RatingCase{"maxSpeed", [](const CarEntry& e) { return e.maxSpeed; },
                                                      [](const Measured& m) { return m.topSpeedKmh; }, 2.0f},
                                           RatingCase{"acceleration", [](const CarEntry& e) { return e.acceleration; },
                                                      [](const Measured& m) { return -m.zeroTo100; }, 0.15f},
                                           RatingCase{"handling", [](const CarEntry& e) { return e.handling; },
                                                      [](const Measured& m) { return m.lateralAccel; }, 0.1f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.rating); });

}  // namespace
}  // namespace game
