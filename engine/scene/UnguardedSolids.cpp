#include "engine/scene/UnguardedSolids.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/scene/Template.h"

namespace engine {

namespace {

// Drawn shapes lower than this are road paint and kerbs; a car drives over them.
constexpr float kSolidHeight = 0.3f;
// A shape whose bottom is this high or more is out of a car's reach (a roof, a beam).
constexpr float kReach = 1.5f;
// The primitives that look like something standing there.
constexpr std::string_view kSolidMeshes[] = {"box", "cylinder", "sphere", "capsule", "sphere-low", "capsule-low"};

struct Box {
    Vec3 min{INFINITY, INFINITY, INFINITY};
    Vec3 max{-INFINITY, -INFINITY, -INFINITY};
    void add(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// The world box of a local box (centre, full size) under `world`.
Box worldBox(const Mat4& world, Vec3 centre, Vec3 size) {
    Box b;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{centre.x + size.x * ((i & 1) ? 0.5f : -0.5f), centre.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                    centre.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        b.add(world.transformPoint(corner));
    }
    return b;
}

const Json* fieldOf(const ComponentBlueprint& c, std::string_view name) {
    for (const FieldValue& f : c.fields)
        if (f.field->name == name) return f.value;
    return nullptr;
}

Vec3 vec3(const Json* j, Vec3 fallback) {
    if (!j || !j->is_array() || j->size() != 3) return fallback;
    return {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()};
}

float number(const Json* j, float fallback) { return j && j->is_number() ? j->get<float>() : fallback; }

struct Solid {
    Box box;
    const std::string* file;
    std::string pointer;
    const ObjectBlueprint* object;
};

struct Walls {
    std::vector<Box> boxes;
    std::vector<const ObjectBlueprint*> owners;
};

bool isCollider(std::string_view type) {
    return type == "BoxCollider" || type == "SphereCollider" || type == "CapsuleCollider" || type == "MeshCollider";
}

// The collider's box in its object's frame (before scale), or none for a mesh.
std::optional<std::pair<Vec3, Vec3>> localColliderBox(const ComponentBlueprint& c, std::string_view type) {
    Vec3 centre = vec3(fieldOf(c, "center"), {});
    if (type == "BoxCollider") return std::pair{centre, vec3(fieldOf(c, "size"), {1, 1, 1})};
    if (type == "SphereCollider") {
        float d = 2 * number(fieldOf(c, "radius"), 0.5f);
        return std::pair{centre, Vec3{d, d, d}};
    }
    if (type == "CapsuleCollider") {
        float d = 2 * number(fieldOf(c, "radius"), 0.5f), h = std::max(number(fieldOf(c, "height"), 2.0f), d);
        int axis = static_cast<int>(number(fieldOf(c, "direction"), 1));
        return std::pair{centre, axis == 0 ? Vec3{h, d, d} : axis == 2 ? Vec3{d, d, h} : Vec3{d, h, d}};
    }
    return std::nullopt;
}

void collect(const ObjectBlueprint& o, const Mat4& parent, bool moving, const std::string& file,
             std::vector<Solid>& solids, Walls& walls) {
    const ObjectBlueprint& content = contentOf(o);
    // A template copy's components are written in the template's file.
    const std::string& source = o.instanceOf ? o.instanceOf->file() : file;
    Mat4 world = parent * Mat4::trs(o.position, Quat::fromEuler(o.rotation), o.scale);
    for (const ComponentBlueprint& c : content.components)
        if (c.type && (c.type->name == "Rigidbody" || c.type->name == "CharacterController")) moving = true;
    for (const ComponentBlueprint& c : content.components) {
        if (!c.type) continue;
        const std::string& type = c.type->name;
        if (type == "Renderer" && c.enabled && !moving) {
            const Json* mesh = fieldOf(c, "mesh");
            if (mesh && mesh->is_string() &&
                std::find(std::begin(kSolidMeshes), std::end(kSolidMeshes), mesh->get<std::string>()) !=
                    std::end(kSolidMeshes)) {
                // The primitives are a 1 m cube, or 1 m across; the cylinder and capsule 2 m tall.
                std::string m = mesh->get<std::string>();
                Vec3 size = (m == "cylinder" || m == "capsule" || m == "capsule-low") ? Vec3{1, 2, 1} : Vec3{1, 1, 1};
                solids.push_back({worldBox(world, {}, size), &source, c.pointer, &o});
            }
        } else if (isCollider(type) && c.enabled && !moving) {
            const Json* trigger = fieldOf(c, "isTrigger");
            if (trigger && trigger->is_boolean() && trigger->get<bool>()) continue;
            auto local = localColliderBox(c, type);
            // A mesh collider's extent is its model's; it guards what is drawn on its object.
            Box b = local ? worldBox(world, local->first, local->second) : Box{};
            walls.boxes.push_back(b);
            walls.owners.push_back(&o);
        }
    }
    for (const ObjectBlueprint& child : content.children) collect(child, world, moving, source, solids, walls);
}

// Where the shape comes out of the ground: its own foot, or, for a shape sunk through a slab
// (a dune in the sand), the top of that slab. A slab counts when the shape reaches well below
// its bottom and above its top over the shape's middle.
float visibleFoot(const Solid& s, const Walls& walls) {
    Vec3 mid = (s.box.min + s.box.max) * 0.5f;
    float foot = s.box.min.y;
    for (const Box& w : walls.boxes) {
        if (mid.x < w.min.x || mid.x > w.max.x || mid.z < w.min.z || mid.z > w.max.z) continue;
        if (w.min.y > s.box.min.y + kSolidHeight && w.max.y < s.box.max.y) foot = std::max(foot, w.max.y);
    }
    return foot;
}

bool guarded(const Solid& s, float foot, const Walls& walls) {
    Vec3 mid = (s.box.min + s.box.max) * 0.5f;
    float high = std::min(s.box.max.y, kReach);
    for (size_t i = 0; i < walls.boxes.size(); ++i) {
        if (walls.owners[i] == s.object) return true;
        const Box& w = walls.boxes[i];
        // A little slack: a wall flush with the drawn face counts.
        constexpr float kSlack = 0.05f;
        // The wall must rise well above the shape's foot: the pavement a post stands on does
        // not stop a car at the post.
        const float guardTop = std::min(foot + kSolidHeight, s.box.max.y) - kSlack;
        if (mid.x >= w.min.x - kSlack && mid.x <= w.max.x + kSlack && mid.z >= w.min.z - kSlack &&
            mid.z <= w.max.z + kSlack && w.max.y >= guardTop && w.min.y < high)
            return true;
    }
    return false;
}

}  // namespace

void checkUnguardedSolids(const std::string& file, const std::vector<ObjectBlueprint>& roots,
                          ContentProblems& problems) {
    std::vector<Solid> solids;
    Walls walls;
    for (const ObjectBlueprint& root : roots) collect(root, Mat4::identity(), false, file, solids, walls);
    for (const Solid& s : solids) {
        const float foot = visibleFoot(s, walls);
        if (s.box.max.y - foot < kSolidHeight || foot >= kReach) continue;
        if (!guarded(s, foot, walls))
            problems.add(*s.file, s.pointer,
                         "\"" + s.object->name + "\" looks solid within a car's reach but has no collider");
    }
}

}  // namespace engine
