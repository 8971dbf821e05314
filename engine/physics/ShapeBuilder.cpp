/*
 * Turns a shape description into Bullet collision shapes. The result's root is a bare pointer to
 * the shape a body should use, and owned holds the shapes created for it, so the two must stay
 * together. Moving the result or growing owned moves only the pointers, so root and a compound's
 * links to its children stay valid.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
namespace {

std::unique_ptr<btCollisionShape> convex(const ConvexShape& shape) {
    struct Visitor {
        std::unique_ptr<btCollisionShape> operator()(const BoxShape& b) const {
            // Bullet takes half extents: size (2, 1, 4) becomes (1, 0.5, 2).
            return std::make_unique<btBoxShape>(toBullet(b.size * 0.5f));
        }
        std::unique_ptr<btCollisionShape> operator()(const SphereShape& s) const {
            return std::make_unique<btSphereShape>(s.radius);
        }
        // Height 1.8 with radius 0.3 leaves a straight part of 1.2. A height below twice the
        // radius is clamped to 0, which gives a sphere.
        std::unique_ptr<btCollisionShape> operator()(const CapsuleShape& c) const {
            // Bullet's height is the straight part between the caps.
            return std::make_unique<btCapsuleShape>(c.radius, std::max(0.0f, c.height - 2.0f * c.radius));
        }
    };
    return std::visit(Visitor{}, shape);
}

}  // namespace

BuiltShape buildShape(const Shape& shape) {
    BuiltShape built;
    if (const auto* mesh = std::get_if<MeshShape>(&shape)) {
        built.mesh = mesh->mesh;
        if (mesh->scale == Vec3::one()) {
            // Nothing is created here: root points at the mesh's own shape and owned stays empty,
            // so built.mesh goes along with the result.
            built.root = mesh->mesh->bulletShape();
        } else {
            built.owned.push_back(
                std::make_unique<btScaledBvhTriangleMeshShape>(mesh->mesh->bulletShape(), toBullet(mesh->scale)));
            built.root = built.owned.back().get();
        }
    } else if (const auto* compound = std::get_if<CompoundShape>(&shape)) {
        auto root = std::make_unique<btCompoundShape>(true, static_cast<int>(compound->children.size()));
        for (const CompoundChild& child : compound->children) {
            built.owned.push_back(convex(child.shape));
            root->addChildShape(toBullet(child.offset, child.rotation), built.owned.back().get());
            // Added in step with addChildShape, so a child index reported by Bullet also finds its
            // user value here.
            built.childUsers.push_back(child.user);
        }
        built.root = root.get();
        built.owned.push_back(std::move(root));
    } else {
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                // The visitor is compiled for mesh and compound too, which convex does not accept.
                // Both were handled above, so owned has an entry by the time back() is called.
                if constexpr (std::is_same_v<T, BoxShape> || std::is_same_v<T, SphereShape> ||
                              std::is_same_v<T, CapsuleShape>)
                    built.owned.push_back(convex(s));
            },
            shape);
        built.root = built.owned.back().get();
    }
    return built;
}

}  // namespace engine
