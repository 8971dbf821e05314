// A zombie's body under the game's rules, on the object that carries the zombie's navigation
// agent, character controller and animator. A zombie is down while its controller is
// disabled (run over, knocked down by its trigger volume, or dying).
//
//   start()             the agent off and the ragdoll's bodies kinematic.
//   update()            with a current car: limb colliders off while the player is on foot;
//                       while driving, bodies kinematic and limb colliders on (given when
//                       that changes, and every frame while the zombie is down). Then the agent
//                       is switched on again, and a down zombie's agent goes off and its
//                       bodies go over to physics with a little drag.
//   fixedUpdate()       notes the car's speed and velocity before each physics step, and
//                       puts an upright zombie that presses a driven car too slowly to be
//                       run over, or stands on any car, down beside it (CarShove.h), so the
//                       car is never pinned and never carries a zombie;
//   onCollisionEnter    the car ("Player") meeting a zombie that is up at 10 km/h or more
//                       knocks it down and counts one kill. Contacts are reported after the
//                       step that made them, when the solver has already stopped the car
//                       against the zombie's kinematic body, so the speed tested is the one
//                       the car met the zombie with, and a run-over car keeps the motion it
//                       came with (its velocity less the share the zombie's mass takes, and
//                       its turning): it ploughs through instead of stopping as at a post.
#pragma once

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class CharacterController;
class NavAgent;
class Registry;
}  // namespace engine

namespace game {

class zombieSpawn : public GameBehaviour {
public:
    // The ragdoll's bodies, and its box- and capsule-shaped limb colliders.
    std::vector<engine::Ref<engine::Rigidbody>> Allrigid;
    std::vector<engine::Ref<engine::BoxCollider>> allbox;
    std::vector<engine::Ref<engine::CapsuleCollider>> allcps;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(engine::Collider& other) override;

private:
    // Its own agent and controller (taken at start, else looked up).
    engine::NavAgent* agent() const;
    engine::CharacterController* controller() const;
    // The car's rigid body, kept while the car stays the same.
    engine::Rigidbody* bodyOf(engine::Object& car);
    void setLimbColliders(bool enabled);
    void keepOffCar(const engine::Object& car, bool driven);
    // Momentum kept by a car that runs the zombie down: the car's mass over the two masses.
    void ploughThrough(engine::Object& car) const;

    // The current car's speed (km/h), velocity (m/s) and turning (rad/s) before the last
    // physics step.
    bool approachKnown_ = false;
    float approachKmh_ = 0;
    engine::Vec3 approachVelocity_;
    engine::Vec3 approachSpin_;
    // What the limbs were last given while the zombie was up: colliders off (the player on
    // foot), or held kinematic with colliders on (driving).
    enum class LimbRule { None, Loose, Held };
    LimbRule limbRule_ = LimbRule::None;
    engine::Ref<engine::NavAgent> agent_;
    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<engine::Object> carObject_;
    engine::Ref<engine::Rigidbody> carBody_;
};

void registerzombieSpawn(engine::Registry& r);

}  // namespace game
