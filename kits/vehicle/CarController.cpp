#include "kits/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/SpeedGovernor.h"
#include "kits/vehicle/TuningStore.h"
#include "kits/vehicle/VehicleManager.h"

namespace kits::vehicle {

using engine::Vec3;

namespace {

// Share of the brake torque on the front axle.
constexpr float kFrontBrakeShare = 0.6f;
// Brake held at a standstill with no pedal pressed, as a share of the full brake, so a
// parked car neither creeps nor rolls down a slope.
constexpr float kParkingBrake = 0.2f;
// The handbrake's torque on the rear axle, as a share of the full brake torque.
constexpr float kHandbrakeShare = 0.5f;
// Below this the car counts as stopped (m/s): the pedals choose the direction again.
constexpr float kStandstill = 0.5f;
// Steering wheel speed: full lock per second towards a turn, and back to the centre.
constexpr float kSteerRate = 4.0f;
constexpr float kCentreRate = 6.0f;
// Drive fades out over this last share of the maximum speed.
constexpr float kTopSpeedFade = 0.03f;

float moveTowards(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

}  // namespace

CarController::CarController() = default;
CarController::~CarController() { dropVehicle(); }

void CarController::setPlayerCar(bool playerCar) {
    if (playerCar == playerCar_) return;
    playerCar_ = playerCar;
    engine::Scene* s = scene();
    if (!s || !s->running() || !isActiveAndEnabled()) return;
    if (playerCar_)
        registerIfPlayer();
    else if (VehicleManager* m = VehicleManager::of(*s))
        m->remove(*this);
}

bool CarController::playerDriven() const {
    if (!canControl || !playerCar_) return false;
    engine::Runtime* rt = runtime();
    return rt && currentPlayerCar(*rt) == this;
}

float CarController::speedKmh() const { return vehicle_ && vehicle_->chassis() ? vehicle_->forwardSpeedKmh() : 0.0f; }

void CarController::setSpeedKmh(float kmh) {
    constexpr float kFastestSet = 3600.0f;  // the console's range for the field
    if (!vehicle_ || !vehicle_->chassis() || !std::isfinite(kmh)) return;
    vehicle_->setForwardSpeedKmh(std::clamp(kmh, -kFastestSet, kFastestSet));
}

void CarController::placeAtRest(engine::Vec3 position, engine::Quat rotation) {
    object().transform().setPositionAndRotation(position, rotation);
    if (engine::PhysicsBody* body = rigidBody()) {
        body->teleport(position, rotation);
        body->setLinearVelocity({});
        body->setAngularVelocity({});
    }
    state_.reset();
}

float CarController::massKg() const { return chassis_ ? chassis_->mass() : 1400.0f; }

// --- Lifecycle --------------------------------------------------------------------------

void CarController::onActivate() {
    engine::Behaviour::onActivate();
    registerIfPlayer();
}

void CarController::onDeactivate() {
    if (engine::Scene* s = scene())
        if (VehicleManager* m = VehicleManager::of(*s)) m->remove(*this);
    dropVehicle();
    engine::Behaviour::onDeactivate();
}

void CarController::onDestroy() { dropVehicle(); }

void CarController::registerIfPlayer() {
    engine::Scene* s = scene();
    if (!playerCar_ || !s || !s->running()) return;
    VehicleManager::ensure(*s).add(*this);
    // The engine fitted in the garage drives in every scene.
    if (engine::PrefsStore* store = prefsOf(runtime())) loadTuning(*store, *this);
}

void CarController::start() { ensureVehicle(); }

engine::PhysicsBody* CarController::rigidBody() const {
    engine::Rigidbody* rb = rigidbody_.get();
    if (!rb) rigidbody_ = rb = object().getComponent<engine::Rigidbody>();
    return rb && rb->enabled() ? rb->body() : nullptr;
}

bool CarController::ensureVehicle() {
    engine::Scene* s = scene();
    if (!s || !s->running()) return false;
    engine::PhysicsBody* body = rigidBody();
    if (!body && object().getComponent<engine::Rigidbody>()) {
        // The body is built before the next step; build it now so the wheels go on at once.
        engine::PhysicsSystem::of(*s).flush();
        body = rigidBody();
    }
    if (vehicle_ && body == chassis_ && vehicle_->chassis() == body) return body != nullptr;
    dropVehicle();
    if (!body) return false;
    buildVehicle(engine::PhysicsSystem::of(*s).world(), *body);
    return true;
}

void CarController::buildVehicle(engine::PhysicsWorld& world, engine::PhysicsBody& body) {
    world_ = &world;
    chassis_ = &body;
    vehicle_ = world.createRaycastVehicle(body);
    btRaycastVehicle& v = vehicle_->bullet();

    // Wheel tops in the chassis' frame: from the wheel objects' places, else the layout.
    struct Spot {
        Vec3 top;
        bool front;
    };
    std::vector<Spot> spots;
    wheelObjects_.clear();
    const engine::Transform& car = object().transform();
    engine::Quat toCar = car.rotation().conjugate();
    for (const auto& ref : wheels) {
        engine::Object* w = ref.get();
        if (!w) continue;
        Vec3 centre = toCar * (w->transform().position() - car.position());
        spots.push_back({centre + Vec3{0, suspensionRestLength, 0}, centre.z > 0});
        wheelObjects_.push_back({ref, toCar * w->transform().rotation()});
    }
    if (spots.size() < 2) {
        spots.clear();
        wheelObjects_.clear();
        float x = track * 0.5f, z = wheelbase * 0.5f;
        spots = {{{-x, wheelHeight, z}, true},
                 {{x, wheelHeight, z}, true},
                 {{-x, wheelHeight, -z}, false},
                 {{x, wheelHeight, -z}, false}};
    }

    btRaycastVehicle::btVehicleTuning tuning;
    driven_.clear();
    front_.clear();
    for (const Spot& s : spots) {
        // +Z forward, +Y up: the wheels cast down, the axle points to -X.
        v.addWheel(engine::toBullet(s.top), btVector3(0, -1, 0), btVector3(-1, 0, 0), suspensionRestLength, wheelRadius,
                   tuning, s.front);
        front_.push_back(s.front);
        driven_.push_back(drive == "front" ? s.front : drive == "rear" ? !s.front : true);
    }
    applyWheelSettings(0);
    v.resetSuspension();

    governor_ = std::make_unique<SpeedGovernor>(*vehicle_);
    world.bullet().addAction(governor_.get());
    state_.drivetrain.reset();
    state_.steer = 0;
}

void CarController::dropVehicle() {
    if (governor_ && world_) world_->bullet().removeAction(governor_.get());
    governor_.reset();
    vehicle_.reset();
    world_ = nullptr;
    chassis_ = nullptr;
}

void CarController::applyWheelSettings(float handbrake) {
    btRaycastVehicle& v = vehicle_->bullet();
    float k = std::max(suspensionStiffness, 1.0f);
    float critical = 2.0f * std::sqrt(k);
    for (int i = 0; i < v.getNumWheels(); ++i) {
        btWheelInfo& w = v.getWheelInfo(i);
        w.m_suspensionStiffness = k;
        w.m_wheelsDampingCompression = std::max(suspensionDamping, 0.0f) * critical;
        w.m_wheelsDampingRelaxation = std::max(suspensionDamping, 0.0f) * 1.6f * critical;
        w.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
        // Absolute newtons per wheel: enough for the whole car on one wheel, twice over.
        w.m_maxSuspensionForce = massKg() * kGravity * 2.0f;
        w.m_rollInfluence = 0.1f;
        float grip = std::max(tyreGrip, 0.0f);
        // The handbrake lets the rear slide.
        w.m_frictionSlip = front_[i] ? grip : grip * (1.0f - 0.5f * handbrake);
    }
}

// --- Driving ----------------------------------------------------------------------------

DriveInput CarController::demands() const {
    if (!canControl) return {};
    if (playerDriven()) {
        const engine::Input& in = runtime()->input();
        DriveInput d;
        // The throttle axis also brakes and reverses when pulled back.
        float throttle = in.axis(engine::Axis::Throttle);
        d.throttle = std::max(throttle, 0.0f);
        d.brake = std::max(in.axis(engine::Axis::Brake), -throttle);
        d.steer = in.axis(engine::Axis::Steer);
        d.handbrake = in.axis(engine::Axis::Handbrake);
        return d;
    }
    return state_.driver;
}

void CarController::applyResistance(float speed) {
    // Air drag and rolling resistance along the car; Bullet's wheels have neither.
    float air = 0.5f * 1.2f * std::max(dragArea, 0.0f) * speed * std::fabs(speed);
    float rolling =
        std::max(rollingResistance, 0.0f) * massKg() * kGravity * std::clamp(speed / kStandstill, -1.0f, 1.0f);
    btRigidBody& body = chassis_->bullet();
    btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
    body.applyCentralForce(forward * -(air + rolling));
}

void CarController::fixedUpdate() {
    if (!ensureVehicle() || chassis_->isKinematic()) return;
    btRaycastVehicle& v = vehicle_->bullet();
    const float dt = time().fixedDeltaTime;
    const float speed = vehicle_->forwardSpeedKmh() / 3.6f;

    DriveInput in = demands();
    float ahead = std::clamp(std::isfinite(in.throttle) ? in.throttle : 0.0f, 0.0f, 1.0f);
    float back = std::clamp(std::isfinite(in.brake) ? in.brake : 0.0f, 0.0f, 1.0f);
    float handbrake = std::clamp(std::isfinite(in.handbrake) ? in.handbrake : 0.0f, 0.0f, 1.0f);
    float steerIn = std::clamp(std::isfinite(in.steer) ? in.steer : 0.0f, -1.0f, 1.0f);

    // Pedals: the one against the direction of travel brakes; at a standstill they choose
    // forwards or reverse.
    float throttle = 0, brake = 0;
    bool reverse = state_.drivetrain.gear() < 0;
    if (!canControl) {
        brake = 1;
    } else if (speed > kStandstill) {
        throttle = ahead, brake = back, reverse = false;
    } else if (speed < -kStandstill) {
        throttle = back, brake = ahead, reverse = true;
    } else if (back > ahead && in.brakeReverses) {
        throttle = back, reverse = true;
    } else if (ahead > 0) {
        throttle = ahead, reverse = false;
    } else {
        brake = std::max(back, kParkingBrake);
    }

    state_.braking = brake > kParkingBrake + 0.01f || handbrake > 0.1f;

    Drivetrain::Output out =
        state_.drivetrain.update({speed, throttle, reverse, engineTorque(), maxSpeed(), wheelRadius}, dt);
    float force = out.wheelForce;
    float top = maxSpeed() / 3.6f;
    if (force > 0) force *= std::clamp((top - speed) / (kTopSpeedFade * top + 0.1f), 0.0f, 1.0f);
    governor_->setLimit(top);

    // Steering: the wheel turns at a finite rate; the lock narrows with speed.
    float steerTarget = canControl ? steerIn : 0.0f;
    float& steer = state_.steer;
    bool returning = std::fabs(steerTarget) < std::fabs(steer) || steerTarget * steer < 0;
    steer = moveTowards(steer, steerTarget, (returning ? kCentreRate : kSteerRate) * dt);
    state_.steerAngle = steer * steerLockAt(speed * 3.6f);

    applyWheelSettings(handbrake);
    int nDriven = static_cast<int>(std::count(driven_.begin(), driven_.end(), true));
    int nFront = static_cast<int>(std::count(front_.begin(), front_.end(), true));
    int nRear = static_cast<int>(front_.size()) - nFront;
    float radius = std::max(wheelRadius, 0.05f);
    for (int i = 0; i < v.getNumWheels(); ++i) {
        bool front = front_[i];
        float share = nRear == 0 || nFront == 0 ? 1.0f / front_.size()
                                                : (front ? kFrontBrakeShare / nFront : (1 - kFrontBrakeShare) / nRear);
        float torque = brake * brakeTorque() * share;
        if (!front && handbrake > 0 && nRear > 0)
            torque = std::max(torque, handbrake * brakeTorque() * kHandbrakeShare / nRear);
        // Bullet brakes only a wheel with no engine force; the brake is an impulse cap per step.
        float engineForce = driven_[i] && torque == 0 && nDriven > 0 ? force / nDriven : 0.0f;
        v.applyEngineForce(engineForce, i);
        v.setBrake(torque / radius * dt, i);
        if (front) v.setSteeringValue(state_.steerAngle * engine::kDegToRad, i);
    }
    applyResistance(speed);
}

void CarController::lateUpdate() {
    if (!vehicle_ || !vehicle_->chassis() || wheelObjects_.empty()) return;
    btRaycastVehicle& v = vehicle_->bullet();
    const engine::Transform& car = object().transform();
    const Vec3 carPosition = car.position();
    const engine::Quat carRotation = car.rotation();
    // Wheels that are the car's own children, on a car of natural size (the usual case), are
    // placed in the car's frame directly, with no trip through the world and back.
    const bool unscaled = car.lossyScale() == Vec3{1, 1, 1};
    for (size_t i = 0; i < wheelObjects_.size() && i < static_cast<size_t>(v.getNumWheels()); ++i) {
        engine::Object* w = wheelObjects_[i].object.get();
        if (!w) continue;
        const btWheelInfo& info = v.getWheelInfo(static_cast<int>(i));
        Vec3 centre =
            engine::fromBullet(info.m_chassisConnectionPointCS) + Vec3{0, -info.m_raycastInfo.m_suspensionLength, 0};
        engine::Quat steer = engine::Quat::angleAxis(front_[i] ? state_.steerAngle : 0.0f, Vec3::up());
        float turned = std::fmod(info.m_rotation, 2.0f * engine::kPi);
        engine::Quat spin = engine::Quat::angleAxis(turned * engine::kRadToDeg, Vec3::right());
        engine::Quat turn = steer * spin * wheelObjects_[i].restRotation;
        engine::Transform& wheel = w->transform();
        if (unscaled && w->parent() == &object()) {
            wheel.setLocalPosition(centre);
            wheel.setLocalRotation(turn);
        } else {
            wheel.setPositionAndRotation(carPosition + carRotation * centre, carRotation * turn);
        }
    }
}

}  // namespace kits::vehicle
