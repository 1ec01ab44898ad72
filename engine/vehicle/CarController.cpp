#include "engine/vehicle/CarController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ExactRayCallback.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/SteerAssist.h"

namespace engine::vehicle {
namespace {

using physics::FromBt;
using physics::ToBt;

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;

bool IsFront(int i) { return i < 2; }
bool IsLeft(int i) { return i % 2 == 0; }

// Suspension rays that see only solid pieces: never the car's own chassis, never trigger volumes
// (a wheel inside the finish volume still stands on the deck below it).
class CarRaycaster : public btVehicleRaycaster {
public:
    CarRaycaster(btDynamicsWorld& world, const btCollisionObject& self) : world_(world), self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : physics::ExactRayCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s)
                : ExactRayCallback(f, t), self(s) {}
            const btCollisionObject* self;
            bool Accept(const btCollisionObject& o) const override { return &o != self && o.hasContactResponse(); }
        } cb(from, to, &self_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& self_;
};

// Runs the raycast vehicle inside Bullet's step, except while the chassis is kinematic: a frozen car's
// springs have no mass to push (Bullet would divide by it).
class VehicleAction : public btActionInterface {
public:
    explicit VehicleAction(btRaycastVehicle& vehicle) : vehicle_(vehicle) {}
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        if (!vehicle_.getRigidBody()->isStaticOrKinematicObject()) vehicle_.updateAction(world, dt);
    }
    void debugDraw(btIDebugDraw* drawer) override { vehicle_.debugDraw(drawer); }

private:
    btRaycastVehicle& vehicle_;
};

}  // namespace

CarController::CarController() = default;

GameObject* CarController::CreateCar(World& world, const CarTuning& tuning, const Vec3& position, const Quat& rotation,
                                     std::string name) {
    GameObject* car = world.CreateObject(std::move(name));
    world.Build([&] {
        car->SetTag("Player");
        car->transform.SetPositionAndRotation(position, rotation);
        car->AddComponent<physics::Rigidbody>();
        auto* chassis = car->AddComponent<physics::BoxCollider>();
        chassis->size = tuning.chassisSize;
        chassis->center = tuning.chassisCenter;
        car->AddComponent<CarController>()->tuning = tuning;
        // The wheels exist from the start, so a builder can dress them before the car wakes (which,
        // inside a scene build, happens only when the whole scene is built); Awake places them.
        for (const char* wheel : kWheelNames) world.CreateObject(wheel, car);
    });
    return car;
}

float CarController::RideHeight(const CarTuning& t) {
    // Static sag: the weight on one wheel over the spring rate (Bullet's springs scale with mass).
    const float sag = kGravity / (4.0f * t.suspensionStiffness);
    return -t.wheelConnectionY + t.suspensionRestLength - sag + t.wheelRadius;
}

CarController::~CarController() = default;

Vec3 CarController::WheelConnection(int i) const {
    return {IsLeft(i) ? -tuning.wheelHalfTrack : tuning.wheelHalfTrack, tuning.wheelConnectionY,
            IsFront(i) ? tuning.frontAxleZ : tuning.rearAxleZ};
}

GameObject* CarController::Wheel(int index) const {
    return index >= 0 && index < kWheelCount ? wheels_[index].Get() : nullptr;
}

void CarController::Awake() {
    physics::Rigidbody* rb = gameObject().GetComponent<physics::Rigidbody>();
    SKY_ASSERT(rb, "CarController needs a Rigidbody on its object");
    body_ = rb;
    if (!gameObject().GetComponent<physics::BoxCollider>()) {
        auto* box = gameObject().AddComponent<physics::BoxCollider>();
        box->size = tuning.chassisSize;
        box->center = tuning.chassisCenter;
    }
    for (int i = 0; i < kWheelCount; ++i) {
        Transform* t = transform().Find(kWheelNames[i]);
        GameObject* w = t ? &t->gameObject() : world().CreateObject(kWheelNames[i], &gameObject());
        w->transform.SetLocalPosition(WheelConnection(i) - Vec3(0, tuning.suspensionRestLength, 0));
        wheels_[i] = w;
    }
    ApplyTuning();
}

void CarController::ApplyTuning() {
    physics::Rigidbody* rb = body_.Get();
    if (!rb) return;
    rb->mass = tuning.mass;
    rb->centerOfMass = tuning.centreOfMass;
    rb->canSleep = false;
    rb->continuousCollision = true;
    rb->interpolate = true;
    rb->angularDamping = 0.05f;
    rb->linearDamping = 0.0f;
    if (auto* box = gameObject().GetComponent<physics::BoxCollider>()) box->friction = 0.5f;
    // A rebuilt body brings a fresh vehicle (OnBodyCreated) with the new wheels.
    rb->SetBodyListener(this);
    rb->Refresh();
}

void CarController::OnDestroy() {
    RemoveVehicle();
    if (physics::Rigidbody* rb = body_.Get()) rb->SetBodyListener(nullptr);
}

void CarController::OnBodyCreated(btRigidBody& chassis) {
    RemoveVehicle();
    btDiscreteDynamicsWorld& bw = body_->Physics()->BulletWorld();
    btRaycastVehicle::btVehicleTuning vt;
    vt.m_suspensionStiffness = tuning.suspensionStiffness;
    vt.m_suspensionCompression = tuning.dampingCompression;
    vt.m_suspensionDamping = tuning.dampingRelaxation;
    vt.m_maxSuspensionTravelCm = tuning.maxSuspensionTravel * 100.0f;
    vt.m_frictionSlip = tuning.frictionSlip;
    // Enough to stop a hard landing before the chassis touches the deck.
    vt.m_maxSuspensionForce = tuning.mass * kGravity * 6.0f;

    raycaster_ = std::make_unique<CarRaycaster>(bw, chassis);
    vehicle_ = std::make_unique<btRaycastVehicle>(vt, &chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Bullet places wheels relative to the body's origin, which sits at the centre of mass.
    const Vec3 com = tuning.centreOfMass;
    for (int i = 0; i < kWheelCount; ++i) {
        btWheelInfo& w = vehicle_->addWheel(ToBt(WheelConnection(i) - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            tuning.suspensionRestLength, tuning.wheelRadius, vt, IsFront(i));
        w.m_rollInfluence = tuning.rollInfluence;
    }
    vehicle_->resetSuspension();
    action_ = std::make_unique<VehicleAction>(*vehicle_);
    bw.addAction(action_.get());
}

void CarController::OnBodyDestroying(btRigidBody&) { RemoveVehicle(); }

void CarController::RemoveVehicle() {
    if (action_) {
        if (physics::Rigidbody* rb = body_.Get(); rb && rb->Physics())
            rb->Physics()->BulletWorld().removeAction(action_.get());
        action_.reset();
    }
    vehicle_.reset();
    raycaster_.reset();
}

float CarController::SpeedKmh() const {
    const physics::Rigidbody* rb = body_.Get();
    if (!rb) return 0.0f;
    // In the car's own plane: the vehicle's springs leave one step of gravity in the vertical
    // velocity of a car at rest, which a speedometer should not show.
    const Vec3 v = rb->Velocity();
    const Vec3 up = rb->Rotation() * math::kUp;
    return glm::length(v - up * glm::dot(v, up)) * 3.6f;
}

float CarController::ForwardSpeed() const {
    const physics::Rigidbody* rb = body_.Get();
    return rb ? glm::dot(rb->Velocity(), rb->Rotation() * math::kForward) : 0.0f;
}

int CarController::WheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

float CarController::SteerAngle() const {
    return vehicle_ ? static_cast<float>(vehicle_->getSteeringValue(0)) * 180.0f / kPi : 0.0f;
}

float CarController::MaxSteerAngle() const {
    const float top = std::max(tuning.topSpeedKmh, 1.0f) / 3.6f;
    const float f = std::clamp(std::fabs(ForwardSpeed()) / top, 0.0f, 1.0f);
    const float angle = tuning.maxSteerAngle * (1.0f + (tuning.highSpeedSteerFactor - 1.0f) * f);
    const float v2 = ForwardSpeed() * ForwardSpeed();
    if (tuning.steerGripLimit <= 0 || v2 < 25.0f) return angle;
    const float grip = std::atan(Wheelbase() * tuning.steerGripLimit * kGravity / v2) * 180.0f / kPi;
    return std::min(angle, grip);
}

void CarController::ResetTo(const Vec3& position, const Quat& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    if (physics::Rigidbody* rb = body_.Get()) {
        rb->SetVelocity(Vec3(0));
        rb->SetAngularVelocity(Vec3(0));
    }
    steer_ = 0;
    input_ = {};
    controls_.ReleasePedals();
    if (vehicle_) {
        vehicle_->resetSuspension();
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            btWheelInfo& w = vehicle_->getWheelInfo(i);
            w.m_rotation = w.m_deltaRotation = 0;
            w.m_steering = 0;
            w.m_engineForce = w.m_brake = 0;
        }
    }
}

void CarController::FixedUpdate() {
    physics::Rigidbody* rb = body_.Get();
    if (!vehicle_ || !rb) return;
    const float dt = Time::kFixedDeltaTime;
    CarInput in;
    if (!controllable) controls_.ReleasePedals();  // the countdown, a result page: nothing latched stays
    if (controllable || (provider_ && provider_->DrivesWhileLocked())) {
        if (provider_) {
            in = provider_->ProvideInput(*this);
        } else {
            const ControlSettings& settings = ControlSettings::Shared();
            in = controls_.Read(world(), settings);
            SteerAssist* assist = settings.steerAssist ? gameObject().GetComponent<SteerAssist>() : nullptr;
            if (assist && assist->IsActiveAndEnabled()) in.steer = assist->Steer(*this, in.steer);
        }
    }
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
    input_ = in;

    // Steering: smoothed towards the input, the angle limited more the faster the car goes.
    const float maxStep = tuning.steerSpeed * dt;
    steer_ += std::clamp(in.steer - steer_, -maxStep, maxStep);
    const float steerRad = steer_ * MaxSteerAngle() * kPi / 180.0f;
    vehicle_->setSteeringValue(steerRad, 0);
    vehicle_->setSteeringValue(steerRad, 1);

    // Throttle drives forward; the other way it brakes until nearly stopped, then reverses.
    const float v = ForwardSpeed();
    const float top = tuning.topSpeedKmh / 3.6f, reverseTop = tuning.reverseSpeedKmh / 3.6f;
    auto taper = [](float speed, float limit) {  // full force up to 90% of the limit, none at it
        return std::clamp((limit - speed) / (0.1f * limit), 0.0f, 1.0f);
    };
    float engine = 0, braking = in.brake;
    if (in.throttle > 0.01f) {
        if (v < -1.0f) braking = std::max(braking, in.throttle);
        else engine = in.throttle * tuning.engineForce * taper(v, top);
    } else if (in.throttle < -0.01f) {
        if (v > 1.0f) braking = std::max(braking, -in.throttle);
        else engine = in.throttle * tuning.engineForce * tuning.reverseForceFactor * taper(-v, reverseTop);
    }
    if (braking > 0) engine = 0;

    const int driven = tuning.drive == DriveType::All ? 4 : 2;
    // Bullet's brake is a per-step impulse limit on the rolling direction of each wheel.
    const float weight = tuning.mass * kGravity;
    const float coast = engine == 0 ? tuning.rollingResistance * weight : 0.0f;
    for (int i = 0; i < kWheelCount; ++i) {
        const bool drives = tuning.drive == DriveType::All || (tuning.drive == DriveType::Front) == IsFront(i);
        vehicle_->applyEngineForce(drives ? engine / driven : 0.0f, i);
        float brake = (braking * tuning.brakeForce + coast) * dt / kWheelCount;
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        w.m_frictionSlip = tuning.frictionSlip;
        if (!IsFront(i) && in.handbrake > 0) {
            brake += in.handbrake * tuning.handbrakeForce * dt / 2;
            w.m_frictionSlip = tuning.frictionSlip * (1.0f + (tuning.handbrakeGrip - 1.0f) * in.handbrake);
        }
        vehicle_->setBrake(brake, i);
        w.m_rotation = std::fmod(w.m_rotation, 2 * kPi);  // keeps the visual spin angle precise
    }
    ApplyBodyForces(dt);
}

void CarController::ApplyBodyForces(float dt) {
    physics::Rigidbody* rb = body_.Get();
    if (rb->IsKinematic()) return;
    const Vec3 vel = rb->Velocity();
    const float speed = glm::length(vel);
    if (speed > 0.1f) rb->AddForce(-vel * (tuning.dragCoefficient * speed));

    const int grounded = WheelsOnGround();
    if (grounded == 0) {
        // In the air: let spins die down so landings stay readable.
        rb->SetAngularVelocity(rb->AngularVelocity() / (1.0f + tuning.airAngularDamping * dt));
        return;
    }
    const Quat rot = rb->Rotation();
    const Vec3 up = rot * math::kUp;
    rb->AddForce(-up * (tuning.downforce * speed * speed));

    // Stability assist: take out part of any yaw beyond the one the front wheels ask for.
    if (tuning.yawAssist > 0 && grounded >= 3) {
        const float asked = ForwardSpeed() * std::tan(SteerAngle() * kPi / 180.0f) / std::max(Wheelbase(), 0.5f);
        const Vec3 w = rb->AngularVelocity();
        const float yaw = glm::dot(w, up);  // positive turning right, as the steering angle
        if (std::fabs(yaw) > std::fabs(asked) || yaw * asked < 0) {
            const float excess = yaw - (yaw * asked > 0 ? asked : 0.0f);
            rb->SetAngularVelocity(w - up * (excess * std::min(1.0f, tuning.yawAssist * dt)));
        }
    }

    // Anti-roll bars: the more compressed side of an axle is pushed up, the other pulled down.
    btRigidBody* chassis = rb->BulletBody();
    const float rate = tuning.antiRoll * tuning.suspensionStiffness * tuning.mass;
    for (int axle = 0; axle < 2; ++axle) {
        const btWheelInfo& l = vehicle_->getWheelInfo(axle * 2);
        const btWheelInfo& r = vehicle_->getWheelInfo(axle * 2 + 1);
        auto compression = [&](const btWheelInfo& w) {
            return w.m_raycastInfo.m_isInContact ? tuning.suspensionRestLength - w.m_raycastInfo.m_suspensionLength
                                                 : -tuning.maxSuspensionTravel;
        };
        const float force = rate * static_cast<float>(compression(l) - compression(r));
        if (std::fabs(force) < 1e-3f) continue;
        const btVector3 f = ToBt(up * force);
        const btVector3& origin = chassis->getWorldTransform().getOrigin();
        chassis->applyForce(f, l.m_raycastInfo.m_hardPointWS - origin);
        chassis->applyForce(-f, r.m_raycastInfo.m_hardPointWS - origin);
    }
}

void CarController::LateUpdate() {
    // The player's pedal presses of this frame, for a frame that had no physics step; nothing
    // latches while the car takes no input or the game stands still (the pause, the help popup).
    if (!provider_) {
        if (controllable && world().time.TimeScale() > 0) controls_.Observe(world());
        else controls_.ReleasePedals();
    }
    if (!vehicle_) return;
    for (int i = 0; i < kWheelCount; ++i) {
        GameObject* w = wheels_[i].Get();
        if (!w) continue;
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        const float drop = static_cast<float>(info.m_raycastInfo.m_suspensionLength);
        w->transform.SetLocalPosition(WheelConnection(i) - Vec3(0, drop, 0));
        const Quat steer = math::AngleAxis(static_cast<float>(info.m_steering) * 180.0f / kPi, math::kUp);
        const Quat spin = math::AngleAxis(static_cast<float>(info.m_rotation) * 180.0f / kPi, math::kRight);
        w->transform.SetLocalRotation(steer * spin);
    }
}

}  // namespace engine::vehicle
