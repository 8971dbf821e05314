// Character controller component: an upright capsule moved by move(), which slides along
// walls, climbs steps up to stepOffset and slopes up to slopeLimit, keeps to the ground
// going down, and falls under gravity off edges (see CharacterMotor). It is a collider too:
// dynamic bodies hit it and triggers see it, and those events name it. Disabled, it neither
// moves nor collides (a downed zombie).
//
// The capsule's centre is the object's position plus `center` (in the object's frame,
// scaled). Moving the object from elsewhere puts the capsule there too.
#pragma once

#include <memory>

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"

namespace engine {

class Registry;

class CharacterController : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    // Metres; values that are not positive and finite are ignored.
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float metres);
    // Degrees from horizontal, 0..90.
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);

    // Moves by `velocity` (m/s) for `dt` seconds and carries the object along. On the
    // ground velocity.y > 0 jumps; in the air gravity takes over. Returns CharacterHit bits;
    // does nothing while disabled or not live.
    int move(Vec3 velocity, float dt);
    bool isGrounded() const;
    // What the last move achieved, m/s.
    Vec3 velocity() const;

    std::optional<Shape> shape(Vec3 scale) const override;
    CharacterMotor* motor() const { return motor_.get(); }

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class PhysicsSystem;
    Vec3 capsuleCentre() const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    std::unique_ptr<CharacterMotor> motor_;
};

void registerCharacterController(Registry& registry);

}  // namespace engine
