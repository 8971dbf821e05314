// Builds objects from checked blueprints. Trees are built apart from any scene, then every field
// is assigned through the registry once all objects and components exist, so a path may
// name an object further down the file. Field values of copies resolve "./..." inside the
// copy and "/..." in the scene.
//
// Runs on a loader thread for asynchronous loads: it only constructs objects and components
// and assigns fields, which fire no hooks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/scene/ObjectBlueprint.h"

namespace engine {

class Scene;

class SceneBuilder {
public:
    // `scene` resolves absolute paths when fields are assigned.
    explicit SceneBuilder(Scene& scene) : scene_(scene) {}

    // A detached tree for `blueprint`; `onObject` is told of each object made (for progress).
    std::unique_ptr<Object> build(const ObjectBlueprint& blueprint, const std::function<void()>& onObject = {});
    // Assigns every field value queued by build() so far, in file order, overrides last.
    void assignFields();

private:
    struct Assignment {
        Component* component;
        const FieldInfo* field;
        const Json* value;
        Object* root;  // where "./" paths start
    };
    std::unique_ptr<Object> buildObject(const ObjectBlueprint& blueprint, Object* root,
                                        const std::function<void()>& onObject);
    void applyOverrides(const ObjectBlueprint& instance, Object& object);

    Scene& scene_;
    std::vector<Assignment> assignments_;
};

}  // namespace engine
