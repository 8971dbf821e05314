/*
 * Builds a detached object tree from a template, places its root, and hands ownership to the scene
 * through adopt. Both overloads share buildCopy and differ only in whether the root's position and
 * rotation are overridden.
 */
#include "engine/scene/Instantiate.h"

#include <cassert>

#include "engine/core/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

std::unique_ptr<Object> buildCopy(Scene& scene, const Template& t) {
    SceneBuilder builder(scene);
    auto tree = builder.build(t.root());
    builder.assignFields();
    return tree;
}

}  // namespace

Object& instantiate(Scene& scene, const Template& t, Vec3 position, Quat rotation, Object* parent) {
    assert((!parent || parent->scene() == &scene) && "instantiate under a parent of another scene");
    // Where asserts are compiled out, a parent from another scene is dropped and the copy lands at
    // the top level.
    if (parent && parent->scene() != &scene) parent = nullptr;
    auto tree = buildCopy(scene, t);
    Transform& tr = tree->transform();
    if (parent) {
        const Transform& pt = parent->transform();
        // Converts world values to the parent's space before adoption: under an unrotated,
        // unscaled parent at x = 10, world x = 12 becomes local x = 2.
        tr.setLocalPosition(pt.inverseTransformPoint(position));
        tr.setLocalRotation(pt.rotation().conjugate() * rotation);
    } else {
        tr.setLocalPosition(position);
        tr.setLocalRotation(rotation);
    }
    return scene.adopt(std::move(tree), parent);
}

Object& instantiate(Scene& scene, const Template& t, Object* parent) {
    assert((!parent || parent->scene() == &scene) && "instantiate under a parent of another scene");
    if (parent && parent->scene() != &scene) parent = nullptr;
    return scene.adopt(buildCopy(scene, t), parent);
}

}  // namespace engine
