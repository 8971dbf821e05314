/*
 * Walks parsed JSON depth first into ObjectSpecs and carries on after a problem, so one pass can
 * report many. readObject takes plain objects and hands any object with a "template" key to
 * readInstance, which gets the template from the library, copies its root's values and then
 * applies the instance's own keys and overrides. Components and overrides share readFields, which
 * stores pointers into the JSON, so the parsed tree must outlive the specs. The template chain
 * passes by reference through the library, which lets a cycle be seen.
 */
#include "engine/scene/SpecReader.h"

#include <algorithm>

#include "engine/scene/JsonFile.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

namespace {

// Both lists are only quoted in messages; the key tests in readObject and readInstance decide what
// is accepted, so a new key has to be added in both places.
const char* kObjectKeys = "name, tag, active, position, rotation, scale, components, children";
const char* kInstanceKeys = "template, name, tag, active, position, rotation, scale, overrides";

// Finds the object a path leads to, or null. An empty path is the start itself. Children are taken
// through contentOf, so a path can step into a nested template, while names come from the object
// itself, so an instance is found under its own name and not its template root's.
const ObjectSpec* findInSpec(const ObjectSpec& start, const ObjectPath& path) {
    if (path.parts.empty()) return &start;
    // The written reference return types matter: a deduced type would return copies, and the
    // pointer found would dangle.
    auto childrenOf = [](const ObjectSpec& s) -> const std::vector<ObjectSpec>& { return contentOf(s).children; };
    auto name = [](const ObjectSpec& s) -> const std::string& { return s.name; };
    return findBelow<ObjectSpec>(path.parts, 0, childrenOf(start), name, childrenOf);
}

}  // namespace

// Templates, problems and chain are held by reference and must outlive the reader.
SpecReader::SpecReader(std::string file, TemplateLibrary& templates, ContentProblems& problems,
                       std::vector<std::string>& templateChain)
    : file_(std::move(file)), templates_(templates), problems_(problems), chain_(templateChain) {}

// Marks the whole read as failed but stops nothing; a caller that cannot go on returns or
// continues itself.
void SpecReader::fail(const std::string& at, std::string message) {
    problems_.add(file_, at, message);
    failed_ = true;
}

// Expects one of the three transform keys, as any key but position and rotation lands in scale.
void SpecReader::readTransformKey(const std::string& key, const Json& v, const std::string& objectAt, ObjectSpec& out) {
    FieldCheck c;
    FieldTraits<Vec3>::check(v, c);
    // Reports only the first message of the check, and returns before the elements are read as
    // floats.
    if (!c.ok()) return fail(pointerTo(objectAt, key), c.own.front().message);
    Vec3 value{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    if (key == "position")
        out.position = value;
    else if (key == "rotation")
        out.rotation = value;
    else
        out.scale = value;
}

void SpecReader::readObject(const Json& j, const std::string& at, ObjectSpec& out, int depth,
                            const std::string* defaultName) {
    // Set before the returns below, so that a path leading into this unread subtree can be told
    // from a wrong one.
    if (!j.is_object() || depth > kMaxDepth) incomplete_ = true;
    if (!j.is_object()) return fail(at, "expected an object {\"name\", ...} or a template instance {\"template\", ...}");
    // The root is depth 0, so depth 128 is still read and 129 is refused.
    if (depth > kMaxDepth) return fail(at, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // The key alone decides, whatever its value, so "components" or "children" beside "template"
    // is reported as unknown.
    if (j.contains("template")) return readInstance(j, at, out);

    bool named = false;
    if (defaultName) out.name = *defaultName;
    for (auto& [key, v] : j.items()) {
        // Pointers are made only when needed: most keys are fine.
        auto here = [&, &key = key] { return pointerTo(at, key); };
        if (key == "name") {
            if (!v.is_string()) fail(here(), "expected a string");
            else {
                out.name = v.get<std::string>();
                named = true;
            }
        } else if (key == "tag") {
            if (!v.is_string()) fail(here(), "expected a string");
            else out.tag = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean()) fail(here(), "expected true or false");
            else out.active = v.get<bool>();
        } else if (key == "position" || key == "rotation" || key == "scale") {
            readTransformKey(key, v, at, out);
        } else if (key == "components") {
            if (!v.is_array()) {
                fail(here(), "expected a list of components");
                continue;
            }
            std::string base = here();
            // Sized once before reading, so entry i matches element i of the JSON even when an
            // earlier component was bad.
            out.components.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) readComponent(v[i], pointerTo(base, i), out.components[i]);
        } else if (key == "children") {
            if (!v.is_array()) {
                fail(here(), "expected a list of objects");
                continue;
            }
            std::string base = here();
            // Resized before the recursion, so the reference to each child stays valid while its
            // own subtree is filled in.
            out.children.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                readObject(v[i], pointerTo(base, i), out.children[i], depth + 1);
                // Added after the child is read, because an instance's count is known only once
                // its template is loaded.
                out.objectCount += out.children[i].objectCount;
            }
        } else {
            fail(here(), "unknown key \"" + key + "\" (an object has " + kObjectKeys + ")");
        }
    }
    // A "name" of the wrong type was reported in the loop, so only an absent one is reported here.
    if (!named && !defaultName && j.is_object() && !j.contains("name")) fail(at, "an object needs a \"name\"");
}

// Looks up each key in the class and keeps the good ones even when others fail. `enabled` stays
// empty when not given, so a component can default to true while an override can tell "not
// mentioned" from "false".
bool SpecReader::readFields(const ClassInfo& type, const Json& j, const std::string& at, std::vector<FieldValue>& out,
                            std::optional<bool>& enabled, bool skipType) {
    bool ok = true;
    out.reserve(j.size());
    for (auto& [key, v] : j.items()) {
        // A component's JSON carries "type" among its fields; an override has the type as the key
        // outside, so there "type" is looked up like a field.
        if (key == "type" && skipType) continue;
        auto here = [&, &key = key] { return pointerTo(at, key); };
        // Tested before the class lookup, so a class's own field of this name would not be reached
        // from JSON.
        if (key == "enabled") {
            if (!v.is_boolean()) {
                fail(here(), "expected true or false");
                ok = false;
            } else {
                enabled = v.get<bool>();
            }
            continue;
        }
        const FieldInfo* f = type.field(key);
        if (!f) {
            fail(here(), type.name + " has no field \"" + key + "\"");
            ok = false;
            continue;
        }
        // Stores the address of the value inside the parsed tree, not a copy.
        out.push_back({f, &v});
    }
    return ok;
}

// The pointer and JSON are filled in first, so they are there even for a component that fails; the
// type is set only once the registry knows it.
void SpecReader::readComponent(const Json& j, const std::string& at, ComponentSpec& out) {
    out.pointer = at;
    out.json = &j;
    if (!j.is_object()) return fail(at, "expected a component {\"type\": ..., fields...}");
    auto t = j.find("type");
    if (t == j.end()) return fail(at, "a component needs a \"type\"");
    if (!t->is_string()) return fail(pointerTo(at, "type"), "expected a component type name");
    const std::string& typeName = t->get_ref<const std::string&>();
    const ClassInfo* type = Registry::instance().find(typeName);
    if (!type) return fail(pointerTo(at, "type"), "unknown component type \"" + typeName + "\"");
    out.type = type;

    std::optional<bool> enabled;
    readFields(*type, j, at, out.fields, enabled, true);
    out.enabled = enabled.value_or(true);
}

void SpecReader::readInstance(const Json& j, const std::string& at, ObjectSpec& out) {
    const Json& nameJson = j["template"];
    std::string here = pointerTo(at, "template");
    // Every early return below leaves incomplete_ true. On success the old value is restored
    // instead of false, since an earlier object may have set it.
    bool wasIncomplete = incomplete_;
    incomplete_ = true;  // until the template is in hand
    if (!nameJson.is_string()) return fail(here, "expected a template name");
    std::string name = nameJson.get<std::string>();
    if (std::string why = TemplateLibrary::badName(name); !why.empty()) return fail(here, why);
    // The chain holds the templates now being read. With X, A, B in it and A asked for again, the
    // message starts at the first A: "A -> B -> A", leaving out X.
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
        std::string cycle;
        auto from = std::find(chain_.begin(), chain_.end(), name);
        for (auto it = from; it != chain_.end(); ++it) cycle += *it + " -> ";
        return fail(here, "template cycle: " + cycle + name);
    }
    std::string path = templates_.dir().templateFile(name);
    // Checked before asking the library, so a missing file is reported at the instance that names
    // it.
    if (!fileExists(path)) return fail(here, "template \"" + name + "\" not found (no file " + path + ")");
    auto t = templates_.get(name, problems_, chain_);
    if (!t) {
        failed_ = true;  // the template's own problems are in the list already
        return;
    }

    incomplete_ = wasIncomplete;
    // The template root's own values, then the instance's keys.
    const ObjectSpec& root = t->root();
    // If the root is itself an instance, these values already include its own keys, so nested
    // templates need no further merging here.
    out.name = root.name;
    out.tag = root.tag;
    out.active = root.active;
    out.position = root.position;
    out.rotation = root.rotation;
    out.scale = root.scale;
    // Must be set before the keys are read: readOverride takes the template's name and content
    // from it.
    out.instanceOf = t;
    out.objectCount = t->objectCount();

    for (auto& [key, v] : j.items()) {
        if (key == "template") continue;
        std::string keyAt = pointerTo(at, key);
        if (key == "name") {
            if (!v.is_string()) fail(keyAt, "expected a string");
            else out.name = v.get<std::string>();
        } else if (key == "tag") {
            if (!v.is_string()) fail(keyAt, "expected a string");
            else out.tag = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean()) fail(keyAt, "expected true or false");
            else out.active = v.get<bool>();
        } else if (key == "position" || key == "rotation" || key == "scale") {
            readTransformKey(key, v, at, out);
        } else if (key == "overrides") {
            if (!v.is_array()) {
                fail(keyAt, "expected a list of overrides");
                continue;
            }
            // As with components, override i keeps the place of JSON element i.
            out.overrides.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) readOverride(v[i], pointerTo(keyAt, i), out, out.overrides[i]);
        } else {
            fail(keyAt, "unknown key \"" + key + "\" (an instance has " + kInstanceKeys + ")");
        }
    }
}

// Resolves the path against the instance first, then reads the changes against the components of
// the object found.
void SpecReader::readOverride(const Json& j, const std::string& at, const ObjectSpec& instance, OverrideSpec& out) {
    if (!j.is_object()) return fail(at, "expected an override {\"path\", \"active\", \"tag\", \"components\"}");
    const std::string& templateName = instance.instanceOf->name();
    auto p = j.find("path");
    if (p == j.end()) return fail(at, "an override needs a \"path\"");
    std::string pathAt = pointerTo(at, "path");
    if (!p->is_string()) return fail(pathAt, "expected a string");
    out.path = p->get<std::string>();
    ObjectPath path = ObjectPath::parse(out.path);
    if (path.kind != ObjectPath::Kind::Relative)
        return fail(pathAt, "an override's path starts with \".\" (the instance's root), e.g. \"./Body\"");
    const ObjectSpec* target = findInSpec(instance, path);
    if (!target) return fail(pathAt, "no object at \"" + out.path + "\" in template " + templateName);
    // The target may be an instance too; its components are then in its own template.
    const ObjectSpec& content = contentOf(*target);

    for (auto& [key, v] : j.items()) {
        std::string here = pointerTo(at, key);
        if (key == "path") continue;
        if (key == "active") {
            if (!v.is_boolean()) fail(here, "expected true or false");
            else out.active = v.get<bool>();
        } else if (key == "tag") {
            if (!v.is_string()) fail(here, "expected a string");
            else out.tag = v.get<std::string>();
        } else if (key == "components") {
            if (!v.is_object()) {
                fail(here, "expected {\"ComponentType\": {\"field\": value, ...}, ...}");
                continue;
            }
            for (auto& [typeName, fields] : v.items()) {
                std::string typeAt = pointerTo(here, typeName);
                const ClassInfo* type = Registry::instance().find(typeName);
                if (!type) {
                    fail(typeAt, "unknown component type \"" + typeName + "\"");
                    continue;
                }
                // An override can change only components the target already has. Comparing
                // pointers works because both types come from the registry.
                bool present = std::any_of(content.components.begin(), content.components.end(),
                                           [&](const ComponentSpec& c) { return c.type == type; });
                if (!present) {
                    fail(typeAt, "\"" + out.path + "\" of template " + templateName + " has no " + typeName);
                    continue;
                }
                if (!fields.is_object()) {
                    fail(typeAt, "expected {\"field\": value, ...}");
                    continue;
                }
                OverrideSpec::Component c;
                c.type = type;
                c.pointer = typeAt;
                readFields(*type, fields, typeAt, c.fields, c.enabled, false);
                // Kept even when some fields were bad; failed() tells the caller.
                out.components.push_back(std::move(c));
            }
        } else {
            fail(here, "unknown key \"" + key + "\" (an override has path, active, tag, components)");
        }
    }
}

}  // namespace engine
