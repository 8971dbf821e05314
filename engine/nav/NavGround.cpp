/*
 * Builds a scene's navmesh from its colliders when at least one object carries a NavGround.
 * buildNavMeshFor is registered as a scene build step; it walks the objects twice, first to look
 * for ground and then to collect triangles, and passes the result to buildSceneNavMesh.
 * addCollider turns a collider into world-space triangles, using boxes for the round shapes.
 */
#include "engine/nav/NavGround.h"

#include <cstdio>
#include <mutex>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/nav/SceneNavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneBuildSteps.h"

namespace engine {

namespace {

// A unit cube centred on the origin, outward faces.
const std::vector<Vec3>& cubeVertices() {
    // Corner order matters: cubeIndices refers to these eight by position.
    static const std::vector<Vec3> v = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f},
                                        {-.5f, -.5f, .5f},  {.5f, -.5f, .5f},  {.5f, .5f, .5f},  {-.5f, .5f, .5f}};
    return v;
}
const std::vector<uint32_t>& cubeIndices() {
    static const std::vector<uint32_t> i = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                            3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    return i;
}

void addCollider(NavGeometry& g, const Collider& c, bool ground) {
    const Object& o = c.object();
    Mat4 world = o.transform().localToWorld();
    Vec3 center = c.center();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        // Scaling the unit cube by the box size and moving it to the collider's centre gives the
        // box in object space; the object's own transform is applied after that.
        Mat4 local = Mat4::trs(center, Quat::identity(), box->size());
        addWorldTriangles(g, cubeVertices(), cubeIndices(), world * local, ground);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        // Inline triangles only; ground made of named meshes should use boxes.
        auto verts = mesh->vertices();
        std::vector<uint32_t> idx;
        for (int i : mesh->triangles())
            if (i >= 0 && static_cast<size_t>(i) < verts.size()) idx.push_back(static_cast<uint32_t>(i));
        idx.resize(idx.size() / 3 * 3);
        if (!verts.empty() && !idx.empty()) addWorldTriangles(g, verts, idx, world, ground);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere goes in as the cube around it, so radius 0.5 gives a cube 1 m wide before the
        // object's scale. It is passed as an obstacle even on a NavGround object, because the
        // cube's flat top is not the real surface.
        float d = sphere->radius() * 2;
        addWorldTriangles(g, cubeVertices(), cubeIndices(), world * Mat4::trs(center, Quat::identity(), {d, d, d}),
                          false);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        // The box around the capsule, turned by the shape's own rotation so that its long side
        // follows the capsule's axis. Like the sphere it is never ground.
        float d = capsule->radius() * 2;
        Vec3 size{d, capsule->height(), d};
        addWorldTriangles(g, cubeVertices(), cubeIndices(), world * Mat4::trs(center, capsule->shapeRotation(), size),
                          false);
    }
}

void buildNavMeshFor(Scene& scene) {
    bool anyGround = false;
    scene.forEachObject([&](Object& o) {
        if (o.getComponent<NavGround>()) anyGround = true;
    });
    if (!anyGround) return;
    NavGeometry g;
    scene.forEachObject([&](Object& o) {
        if (!o.activeSelf()) return;
        bool ground = o.getComponent<NavGround>() != nullptr;
        for (auto& comp : o.components()) {
            auto* c = dynamic_cast<const Collider*>(comp.get());
            // The mesh is built once from where things stand now, so colliders that belong to a
            // rigidbody are left out, as are triggers, which block nothing.
            if (!c || !c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
            if (dynamic_cast<const CharacterController*>(c)) continue;
            addCollider(g, *c, ground);
        }
    });
    NavMeshResult r = buildSceneNavMesh(scene, g);
    // A failed build is only reported; nothing is thrown to the caller.
    if (!r.ok()) std::fprintf(stderr, "drivetown: scene \"%s\": navmesh: %s\n", scene.name().c_str(), r.error.c_str());
}

}  // namespace

void registerNavGround(Registry& r) { r.add<NavGround>("NavGround"); }

void installSceneNavBuild() {
    static std::once_flag once;
    // Calling the installer again must not add the step twice, or the navmesh would be built twice
    // per scene.
    std::call_once(once, [] { SceneBuildSteps::add(buildNavMeshFor); });
}

}  // namespace engine
