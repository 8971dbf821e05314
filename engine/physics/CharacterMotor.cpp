#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryCallbacks.h"

namespace engine {
namespace {

// Gap kept between the capsule and what it touches, metres, so the next sweep does not
// start in contact.
constexpr float kSkin = 0.01f;
constexpr int kSlideIterations = 4;

}  // namespace

std::string characterError(const CharacterDesc& desc) {
    if (!isPositiveFinite(desc.radius))
        return fmt::format("character radius must be a positive finite number (got {})", desc.radius);
    if (!isPositiveFinite(desc.height))
        return fmt::format("character height must be a positive finite number (got {})", desc.height);
    if (!std::isfinite(desc.stepOffset) || desc.stepOffset < 0)
        return fmt::format("step offset must be zero or more (got {})", desc.stepOffset);
    if (!std::isfinite(desc.slopeLimit) || desc.slopeLimit < 0 || desc.slopeLimit > 90)
        return fmt::format("slope limit must be between 0 and 90 degrees (got {})", desc.slopeLimit);
    if (!isFinite(desc.position)) return "character position is not finite";
    return {};
}

std::unique_ptr<CharacterMotor> PhysicsWorld::createCharacter(const CharacterDesc& desc, std::string* error) {
    if (auto problem = characterError(desc); !problem.empty()) {
        if (error) *error = std::move(problem);
        return nullptr;
    }
    BodyDesc bodyDesc;
    bodyDesc.shape = CapsuleShape{desc.radius, desc.height};
    bodyDesc.motion = BodyMotion::Kinematic;
    bodyDesc.position = desc.position;
    bodyDesc.user = desc.user;
    bodyDesc.owner = desc.owner;
    BodyResult body = createBodyInternal(bodyDesc, true);
    if (!body.body) {
        if (error) *error = std::move(body.error);
        return nullptr;
    }
    std::unique_ptr<CharacterMotor> motor(new CharacterMotor);
    motor->body_ = std::move(body.body);
    motor->radius_ = desc.radius;
    motor->height_ = desc.height;
    motor->stepOffset_ = desc.stepOffset;
    motor->slopeLimit_ = desc.slopeLimit;
    motor->collideWith_ = desc.collideWith & PhysicsGroup::Solid;
    motor->owner_ = desc.owner;
    motor->position_ = desc.position;
    motor->rebuildSweepShape();
    return motor;
}

CharacterMotor::~CharacterMotor() = default;

PhysicsWorld* CharacterMotor::world() const { return body_->world_; }

void CharacterMotor::rebuildSweepShape() {
    sweepShape_ = std::make_unique<btCapsuleShape>(radius_, std::max(0.0f, height_ - 2.0f * radius_));
}

bool CharacterMotor::walkable(Vec3 normal) const { return normal.y >= std::cos(slopeLimit_ * kDegToRad) - 1e-4f; }

CharacterMotor::Sweep CharacterMotor::sweep(Vec3 from, Vec3 motion) const {
    Sweep result;
    float distance = length(motion);
    PhysicsWorld* physics = world();
    if (distance < 1e-6f || !physics) {
        result.travel = distance;
        return result;
    }
    btTransform start(btQuaternion::getIdentity(), toBullet(from));
    btTransform end(btQuaternion::getIdentity(), toBullet(from + motion));
    QueryRules rules;
    rules.mask = collideWith_;
    rules.ignore = &body_->bullet();
    rules.ignoreOwner = owner_;
    FilteredConvexCallback callback(start.getOrigin(), end.getOrigin(), rules, true);
    physics->bullet().convexSweepTest(sweepShape_.get(), start, end, callback);
    if (!callback.hasHit()) {
        result.travel = distance;
        return result;
    }
    result.hit = true;
    result.travel = std::max(0.0f, callback.m_closestHitFraction * distance - kSkin);
    result.normal = normalize(fromBullet(callback.m_hitNormalWorld));
    result.point = fromBullet(callback.m_hitPointWorld);
    return result;
}

void CharacterMotor::slide(Vec3& position, Vec3 motion, int& flags, bool blockSteep) const {
    Vec3 original = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float distance = length(motion);
        if (distance < 1e-5f) return;
        Vec3 direction = motion / distance;
        Sweep hit = sweep(position, motion);
        position += direction * hit.travel;
        if (!hit.hit) return;
        Vec3 normal = hit.normal;
        if (!walkable(normal)) {
            flags |= CharacterHit::Sides;
            // Walls and steep slopes block sideways motion only: never climb them.
            if (blockSteep) {
                normal.y = 0;
                if (length(normal) < 1e-3f) return;
                normal = normalize(normal);
            }
        }
        Vec3 rest = direction * (distance - hit.travel);
        rest -= normal * dot(rest, normal);
        // Going back against the wanted motion is what makes corners jitter.
        if (dot(rest, original) <= 0) return;
        motion = rest;
    }
}

bool CharacterMotor::ledgeBelow(Vec3 centre, Vec3 point, float feet) const {
    // A capsule resting on a ledge's edge gets a tilted normal from the corner. Look just
    // past the edge: flat ground there means a ledge, a steep surface means a steep slope.
    // An edge higher than a step from where the move began is a wall's top, never ground.
    if (point.y > feet + stepOffset_ + 2 * kSkin) return false;
    Vec3 out{point.x - centre.x, 0, point.z - centre.z};
    if (length(out) < 1e-4f) return false;
    Vec3 origin = point + normalize(out) * 0.02f + Vec3{0, 0.05f, 0};
    QueryFilter filter;
    filter.mask = collideWith_;
    filter.ignore = body_.get();
    filter.ignoreOwner = owner_;
    auto hit = world()->raycast(origin, {0, -1, 0}, 0.1f, filter);
    return hit && walkable(hit->normal);
}

CharacterMotor::Attempt CharacterMotor::attempt(Vec3 start, Vec3 horizontal, float stepUp, float rise,
                                                float fall) const {
    Attempt result;
    Vec3 p = start;
    float feet = start.y - height_ / 2;

    // Up: the step offset, plus the rise of a jump.
    float lifted = 0;
    if (float up = stepUp + rise; up > 0) {
        Sweep hit = sweep(p, {0, up, 0});
        lifted = hit.travel;
        if (hit.hit && rise > 0) {
            result.hitCeiling = true;
            result.flags |= CharacterHit::Above;
        }
    }
    p.y += lifted;
    float stepLifted = std::min(lifted, stepUp);

    // Sideways.
    slide(p, horizontal, result.flags, true);

    // Down: take back the step, fall, and (on the ground) reach for ground below so the
    // character follows slopes and steps down. A little further always, to see ground the
    // character is resting on.
    float real = stepLifted + fall;
    bool snap = grounded_ && rise == 0;
    float reach = real + (snap ? stepOffset_ : 0) + 2 * kSkin;
    Sweep hit = sweep(p, {0, -reach, 0});
    if (hit.hit && (walkable(hit.normal) || ledgeBelow(p, hit.point, feet))) {
        p.y -= hit.travel;
        result.grounded = true;
        result.flags |= CharacterHit::Below;
    } else if (hit.hit) {
        // Too steep to stand on: slide down it as far as this step falls.
        result.steepLanding = true;
        result.flags |= CharacterHit::Sides;
        float moved = std::min(hit.travel, real);
        p.y -= moved;
        if (real - moved > 1e-5f) slide(p, {0, -(real - moved), 0}, result.flags, false);
    } else {
        p.y -= real;
    }
    result.position = p;
    return result;
}

int CharacterMotor::move(Vec3 velocity, float dt) {
    PhysicsWorld* physics = world();
    if (!enabled_ || !physics || !std::isfinite(dt) || dt <= 0 || !isFinite(velocity)) return CharacterHit::None;
    Vec3 start = position_;
    if (grounded_)
        verticalSpeed_ = std::max(0.0f, velocity.y);
    else
        verticalSpeed_ += physics->gravity().y * dt;

    Vec3 horizontal{velocity.x * dt, 0, velocity.z * dt};
    float rise = std::max(0.0f, verticalSpeed_ * dt);
    float fall = std::max(0.0f, -verticalSpeed_ * dt);
    Attempt result = attempt(start, horizontal, 0, rise, fall);
    // Blocked on the ground: try again stepping up, and keep the step if it gets further.
    // A step that lands on a steep slope is no step: that slope must not be climbed.
    bool canStep = grounded_ && rise == 0 && stepOffset_ > 0 && length(horizontal) > 1e-6f;
    if (canStep && (result.flags & CharacterHit::Sides)) {
        Attempt stepped = attempt(start, horizontal, stepOffset_, rise, fall);
        Vec3 along = normalize(horizontal);
        if (!stepped.steepLanding && dot(stepped.position - start, along) > dot(result.position - start, along) + 1e-4f)
            result = stepped;
    }

    position_ = result.position;
    grounded_ = result.grounded && rise == 0;
    if (grounded_ || (result.hitCeiling && verticalSpeed_ > 0)) verticalSpeed_ = 0;
    velocity_ = (position_ - start) / dt;

    // Place the capsule now, so other sweeps this frame see it; the motion state gives the
    // next step the capsule's velocity for pushing dynamic bodies.
    btTransform place(btQuaternion::getIdentity(), toBullet(position_));
    body_->motionState_->setWorldTransform(place);
    body_->body_->setWorldTransform(place);
    if (body_->inWorld()) physics->bullet().updateSingleAabb(body_->body_.get());
    return result.flags;
}

void CharacterMotor::teleport(Vec3 position) {
    if (!isFinite(position)) return;
    position_ = position;
    velocity_ = {};
    verticalSpeed_ = 0;
    grounded_ = false;
    body_->teleport(position, Quat::identity());
}

void CharacterMotor::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    body_->setEnabled(enabled);
    grounded_ = false;
    verticalSpeed_ = 0;
    velocity_ = {};
}

bool CharacterMotor::setSize(float radius, float height) {
    if (!isPositiveFinite(radius) || !isPositiveFinite(height)) return false;
    if (!body_->setShape(CapsuleShape{radius, height}).empty()) return false;
    radius_ = radius;
    height_ = height;
    rebuildSweepShape();
    return true;
}

void CharacterMotor::setStepOffset(float metres) {
    if (std::isfinite(metres) && metres >= 0) stepOffset_ = metres;
}

void CharacterMotor::setSlopeLimit(float degrees) {
    if (std::isfinite(degrees)) slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
}

}  // namespace engine
