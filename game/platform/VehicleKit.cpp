/*
 * Gives the game guarded access to the vehicle kit's car controllers, by two routes.
 * `ActiveVehicle` asks the kit for the current player car inside every call, so two calls in a row
 * may reach different cars if the player's car changes between them. `Car` finds its controller
 * once, in its constructor, and then reads it through a weak reference. Both test the controller
 * before each use, so a missing car gives a neutral value or a skipped write, with no error to the
 * caller.
 */
#include "game/platform/VehicleKit.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/TuningStore.h"
#include "kits/vehicle/VehicleManager.h"

namespace game {

using kits::vehicle::CarController;

// --- ActiveVehicle ----------------------------------------------------------------------

CarController* ActiveVehicle::car() const { return runtime_ ? kits::vehicle::currentPlayerCar(*runtime_) : nullptr; }

// The result is a copy of one moment, and its object pointer is not cleared if the car is
// destroyed, so use it at once and don't store it.
ActiveVehicleNow ActiveVehicle::now() const {
    CarController* c = car();
    if (!c) return {};
    return {&c->object(), c->speedKmh(), c->canControl};
}

float ActiveVehicle::maxSpeed() const {
    CarController* c = car();
    return c ? c->maxSpeed() : 0.0f;
}

// The value goes to the car that is current at this call; nothing here carries it over to a car
// that becomes current later.
void ActiveVehicle::setMaxSpeed(float kmh) {
    if (CarController* c = car()) c->setMaxSpeed(kmh);
}

float ActiveVehicle::engineTorque() const {
    CarController* c = car();
    return c ? c->engineTorque() : 0.0f;
}

void ActiveVehicle::setEngineTorque(float newtonMetres) {
    if (CarController* c = car()) c->setEngineTorque(newtonMetres);
}

// Without a car this gives 0, not the neutral 1, so code that scales by it should test `exists()`
// first.
float ActiveVehicle::steerMultiplier() const {
    CarController* c = car();
    return c ? c->steerMultiplier() : 0.0f;
}

void ActiveVehicle::setSteerMultiplier(float multiplier) {
    if (CarController* c = car()) c->setSteerMultiplier(multiplier);
}

float ActiveVehicle::speedKmh() const {
    CarController* c = car();
    return c ? c->speedKmh() : 0.0f;
}

bool ActiveVehicle::canControl() const {
    CarController* c = car();
    return c && c->canControl;
}

void ActiveVehicle::setCanControl(bool on) {
    if (CarController* c = car()) c->canControl = on;
}

void ActiveVehicle::placeAtRest(engine::Vec3 position, engine::Quat rotation) {
    if (CarController* c = car()) c->placeAtRest(position, rotation);
}

std::string ActiveVehicle::name() const {
    CarController* c = car();
    return c ? c->object().name() : std::string();
}

engine::Object* ActiveVehicle::object() const {
    CarController* c = car();
    return c ? &c->object() : nullptr;
}

// A car standing at the origin gives the same result as no car, so this can't serve as a test for
// one.
engine::Vec3 ActiveVehicle::position() const {
    CarController* c = car();
    return c ? c->object().transform().position() : engine::Vec3{};
}

engine::Quat ActiveVehicle::rotation() const {
    CarController* c = car();
    return c ? c->object().transform().rotation() : engine::Quat{};
}

engine::Object* ActiveVehicle::parent() const {
    CarController* c = car();
    return c ? c->object().parent() : nullptr;
}

void ActiveVehicle::detachFromParent() {
    if (CarController* c = car()) c->object().setParent(nullptr, true);
}

void ActiveVehicle::save() {
    CarController* c = car();
    engine::PrefsStore* store = kits::vehicle::prefsOf(runtime_);
    // Both a car and a store are needed; when either is missing the call ends silently and the
    // caller can't tell that nothing was saved.
    if (c && store) kits::vehicle::saveTuning(*store, *c);
}

// Stored values replace those set since the last save: with 200 km/h stored, a car changed to 220
// goes back to 200.
void ActiveVehicle::load() {
    CarController* c = car();
    engine::PrefsStore* store = kits::vehicle::prefsOf(runtime_);
    if (c && store) kits::vehicle::loadTuning(*store, *c);
}

// --- Car --------------------------------------------------------------------------------

Car::Car(engine::Object* object) {
    if (!object) return;
    CarController* c = object->getComponent<CarController>();
    // A controller on the object itself wins over any below it. If neither is found, `car_` stays
    // empty and the view behaves as for a null object.
    car_ = c ? c : object->getComponentInChildren<CarController>(true);
}

float Car::maxSpeed() const {
    CarController* c = car();
    return c ? c->maxSpeed() : 0.0f;
}

void Car::setMaxSpeed(float kmh) {
    if (CarController* c = car()) c->setMaxSpeed(kmh);
}

float Car::brakeTorque() const {
    CarController* c = car();
    return c ? c->brakeTorque() : 0.0f;
}

void Car::setBrakeTorque(float newtonMetres) {
    if (CarController* c = car()) c->setBrakeTorque(newtonMetres);
}

float Car::engineTorque() const {
    CarController* c = car();
    return c ? c->engineTorque() : 0.0f;
}

void Car::setEngineTorque(float newtonMetres) {
    if (CarController* c = car()) c->setEngineTorque(newtonMetres);
}

bool Car::canControl() const {
    CarController* c = car();
    return c && c->canControl;
}

// `canControl` is a plain field of the controller, so it is written directly where the tuning
// values go through setters.
void Car::setCanControl(bool on) {
    if (CarController* c = car()) c->canControl = on;
}

// --- VehicleKit -------------------------------------------------------------------------

float VehicleKit::dashboardSpeed(const DashboardReader* dashboard) { return dashboard ? dashboard->speedKmh : 0.0f; }

}  // namespace game
