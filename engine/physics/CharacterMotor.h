// Our character controller: a Y-axis capsule moved by collide-and-slide over convex sweeps.
// Each move slides the capsule sideways along whatever it meets, then reaches down for the
// ground; when something blocks it on the ground, the move is tried again lifted by the step
// offset and kept if it gets further. So it climbs ledges up to the step offset, walks slopes
// up to the slope limit, is stopped by walls and steeper slopes (sliding along them), stays
// on the ground going down slopes and steps, and falls under gravity when nothing is below.
//
// The capsule is also a kinematic body in the world (group Character): dynamic bodies hit
// it, triggers see it, and its user pointer comes back in contact events. Disabled, it
// neither moves nor collides. Positions are of the capsule's centre.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/physics/PhysicsTypes.h"

class btCapsuleShape;

namespace engine {

class PhysicsWorld;

struct CharacterDesc {
    // Metres; `height` is the capsule's full height including its caps.
    float radius = 0.5f;
    float height = 2.0f;
    // Highest ledge climbed without a jump, metres.
    float stepOffset = 0.3f;
    // Steepest walkable slope, degrees from horizontal.
    float slopeLimit = 45.0f;
    // Centre of the capsule, world space.
    Vec3 position;
    void* user = nullptr;
    // Bodies with this owner (the character's own limbs and triggers) are not collided with.
    uint32_t owner = 0;
    // What the capsule is blocked by.
    int collideWith = PhysicsGroup::Static | PhysicsGroup::Dynamic | PhysicsGroup::Kinematic | PhysicsGroup::Character;
};

// Empty when the description is sound, else why not (sizes, step, slope, position).
std::string characterError(const CharacterDesc& desc);

// What a move ran into (bits).
namespace CharacterHit {
constexpr int None = 0;
constexpr int Sides = 1 << 0;
constexpr int Above = 1 << 1;
constexpr int Below = 1 << 2;
}  // namespace CharacterHit

class CharacterMotor {
public:
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    // Moves by `velocity` (m/s) for `dt` seconds. On the ground, velocity.y > 0 leaves it
    // (a jump); in the air velocity.y is ignored and gravity accumulates. Returns
    // CharacterHit bits. Does nothing while disabled.
    int move(Vec3 velocity, float dt);

    bool isGrounded() const { return grounded_; }
    Vec3 position() const { return position_; }
    // Velocity the last move achieved, m/s.
    Vec3 velocity() const { return velocity_; }
    // Jumps to a place with no sweep; the character is then airborne until it lands.
    void teleport(Vec3 position);

    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Sizes that characterError would refuse are ignored (returns false).
    bool setSize(float radius, float height);
    void setStepOffset(float metres);
    void setSlopeLimit(float degrees);
    float radius() const { return radius_; }
    float height() const { return height_; }
    float stepOffset() const { return stepOffset_; }
    float slopeLimit() const { return slopeLimit_; }

    PhysicsBody& body() { return *body_; }

private:
    friend class PhysicsWorld;
    CharacterMotor() = default;

    struct Sweep {
        bool hit = false;
        // Metres the capsule can move before touching (skin kept).
        float travel = 0;
        Vec3 normal;
        Vec3 point;
    };
    struct Attempt {
        Vec3 position;
        int flags = 0;
        bool grounded = false;
        bool steepLanding = false;
        bool hitCeiling = false;
    };

    PhysicsWorld* world() const;
    Sweep sweep(Vec3 from, Vec3 motion) const;
    Attempt attempt(Vec3 start, Vec3 horizontal, float stepUp, float rise, float fall) const;
    // blockSteep: walls and steep slopes stop the motion instead of lifting it.
    void slide(Vec3& position, Vec3 motion, int& flags, bool blockSteep) const;
    bool walkable(Vec3 normal) const;
    bool ledgeBelow(Vec3 centre, Vec3 point, float feet) const;
    void rebuildSweepShape();

    std::unique_ptr<PhysicsBody> body_;
    std::unique_ptr<btCapsuleShape> sweepShape_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    int collideWith_ = 0;
    uint32_t owner_ = 0;
    Vec3 position_;
    Vec3 velocity_;
    float verticalSpeed_ = 0;
    bool grounded_ = false;
    bool enabled_ = true;
};

}  // namespace engine
