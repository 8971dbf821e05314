// Scene data read and checked, ready to be built into objects: the tree of objects a scene
// file or a template file describes. Field values live in the file's BlueprintSource (which the
// owner of the tree keeps alive); template instances share their template's tree.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/scene/JsonTree.h"

namespace engine {

class Template;

// What a file's blueprints point into: the parsed file and its field values as nlohmann::json.
struct BlueprintSource {
    std::unique_ptr<JsonTree> tree;
    std::deque<Json> values;
};

struct FieldValue {
    const FieldInfo* field;
    const Json* value;
};

struct ComponentBlueprint {
    const ClassInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
    JsonRef node;         // the whole component, for its class's validator
    std::string pointer;  // in the file the component was read from
};

// Changes an instance makes to one object of its template's tree.
struct OverrideBlueprint {
    struct Component {
        const ClassInfo* type = nullptr;
        std::optional<bool> enabled;
        std::vector<FieldValue> fields;
        std::string pointer;
    };
    std::string path;  // relative to the instance's root: ".", "./Body/Wheel"
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::vector<Component> components;
};

struct ObjectBlueprint {
    // The object itself; for an instance, the template root's values with the instance's
    // own keys applied.
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{};
    Vec3 rotation{};  // Euler degrees
    Vec3 scale{1, 1, 1};

    // A plain object's components and children...
    std::vector<ComponentBlueprint> components;
    std::vector<ObjectBlueprint> children;
    // ...or a copy of a template root (its components and children), then changed.
    std::shared_ptr<const Template> instanceOf;
    std::vector<OverrideBlueprint> overrides;

    // Objects this blueprint builds, itself included.
    size_t objectCount = 1;
};

// The blueprint whose components and children an object built from `s` carries.
const ObjectBlueprint& contentOf(const ObjectBlueprint& s);

}  // namespace engine
