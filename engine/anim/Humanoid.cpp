/*
 * One table holds each limb's name, parent and standard measurements, and every function here
 * reads from it. findLimbs() matches object names against the table, and buildHumanoid() starts
 * from that result and creates what is missing, row by row, so that each new limb can hang from
 * one already in place.
 */
#include "engine/anim/Humanoid.h"

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Places add up along the parents: the top of the head is 0.95 + 0.15 + 0.48 for the joints, plus
// 0.12 to the collider's centre and 0.125 for half its height, about 1.83 m.
struct LimbInfo {
    Limb limb;
    const char* name;
    std::optional<Limb> parent;
    LimbLayout layout;
};

// Rows in Limb order; parents come before their children.
const LimbInfo kLimbs[kLimbCount] = {
    {Limb::Hips, "Hips", std::nullopt, {{0, 0.95f, 0}, 0.15f, 0.50f, {0, 0, 0}, 13}},
    {Limb::Spine, "Spine", Limb::Hips, {{0, 0.15f, 0}, 0.15f, 0.58f, {0, 0.24f, 0}, 20}},
    {Limb::Head, "Head", Limb::Spine, {{0, 0.48f, 0}, 0.10f, 0.25f, {0, 0.12f, 0}, 5}},
    {Limb::UpperLegL, "UpperLegL", Limb::Hips, {{-0.12f, -0.03f, 0}, 0.07f, 0.59f, {0, -0.225f, 0}, 8}},
    {Limb::LowerLegL, "LowerLegL", Limb::UpperLegL, {{0, -0.45f, 0}, 0.05f, 0.47f, {0, -0.21f, 0}, 4}},
    {Limb::UpperLegR, "UpperLegR", Limb::Hips, {{0.12f, -0.03f, 0}, 0.07f, 0.59f, {0, -0.225f, 0}, 8}},
    {Limb::LowerLegR, "LowerLegR", Limb::UpperLegR, {{0, -0.45f, 0}, 0.05f, 0.47f, {0, -0.21f, 0}, 4}},
    {Limb::UpperArmL, "UpperArmL", Limb::Spine, {{-0.22f, 0.42f, 0}, 0.05f, 0.43f, {0, -0.15f, 0}, 2.5f}},
    {Limb::LowerArmL, "LowerArmL", Limb::UpperArmL, {{0, -0.30f, 0}, 0.04f, 0.33f, {0, -0.13f, 0}, 1.5f}},
    {Limb::UpperArmR, "UpperArmR", Limb::Spine, {{0.22f, 0.42f, 0}, 0.05f, 0.43f, {0, -0.15f, 0}, 2.5f}},
    {Limb::LowerArmR, "LowerArmR", Limb::UpperArmR, {{0, -0.30f, 0}, 0.04f, 0.33f, {0, -0.13f, 0}, 1.5f}},
};

// Indexes by enum value, so a row out of enum order would give that limb another one's name,
// parent and layout.
const LimbInfo& info(Limb limb) { return kLimbs[static_cast<size_t>(limb)]; }

}  // namespace

std::string_view limbName(Limb limb) { return info(limb).name; }

// The match is exact, case included; other names give nullopt.
std::optional<Limb> limbFromName(std::string_view name) {
    for (const LimbInfo& l : kLimbs)
        if (name == l.name) return l.limb;
    return std::nullopt;
}

std::optional<Limb> limbParent(Limb limb) { return info(limb).parent; }

const LimbLayout& standardLayout(Limb limb) { return info(limb).layout; }

// Walks depth first and stops once all limbs are found. Children of unrelated objects are searched
// too, so limbs may sit below extra nodes. The character's own name is not tested, and the nesting
// of the limbs is not checked.
LimbObjects findLimbs(Object& character) {
    LimbObjects found{};
    size_t missing = kLimbCount;
    std::function<void(Object&)> walk = [&](Object& o) {
        for (auto& child : o.children()) {
            if (missing == 0) return;
            if (auto limb = limbFromName(child->name())) {
                Object*& slot = found[static_cast<size_t>(*limb)];
                // A later object with the same name is passed over, but its children are still
                // searched.
                if (!slot) {
                    slot = child.get();
                    --missing;
                }
            }
            walk(*child);
        }
    };
    walk(character);
    return found;
}

// Limbs that already exist keep their transform and components, and get no body or collider even
// when options.physics is set. Without a scene nothing is created and the limbs found are
// returned.
LimbObjects buildHumanoid(Object& character, const HumanoidOptions& options) {
    LimbObjects limbs = findLimbs(character);
    Scene* scene = character.scene();
    if (!scene) return limbs;
    for (const LimbInfo& l : kLimbs) {
        Object*& slot = limbs[static_cast<size_t>(l.limb)];
        if (slot) continue;
        // The parent's row came earlier, so its slot holds a found or newly created limb by now.
        Object* parent = l.parent ? limbs[static_cast<size_t>(*l.parent)] : &character;
        if (!parent) continue;
        Object& limb = scene->createObject(l.name, parent);
        limb.transform().setLocalPosition(l.layout.place);
        slot = &limb;
        if (!options.physics) continue;
        auto& body = limb.addComponent<Rigidbody>();
        body.setMass(l.layout.mass);
        body.setIsKinematic(true);
        body.setContinuous(options.continuous);
        // Limbs swing freely but settle: Bullet's ragdoll damping (0.05, 0.85) as drag.
        body.setDrag(0.05f);
        // Damping of 0.85 leaves 0.15 of the spin after a second, and -ln(0.15) is about 1.9. For
        // 0.05 the same sum gives about 0.05, so that number stays.
        body.setAngularDrag(1.9f);
        const bool box = options.torsoBoxes && (l.limb == Limb::Hips || l.limb == Limb::Spine);
        if (box) {
            auto& c = limb.addComponent<BoxCollider>();
            // The box encloses the capsule: a radius of 0.15 and height of 0.50 give 0.3 × 0.5 ×
            // 0.3 for the Hips.
            const float d = 2 * l.layout.radius;
            c.setSize({d, l.layout.height, d});
            c.setCenter(l.layout.centre);
        } else {
            auto& c = limb.addComponent<CapsuleCollider>();
            c.setRadius(l.layout.radius);
            c.setHeight(l.layout.height);
            c.setCenter(l.layout.centre);
        }
    }
    return limbs;
}

}  // namespace engine
