/*
 * Turns JSON objects into blueprints by recursion: readObject handles plain objects and their
 * children, and hands anything with a "template" key to readInstance, which fetches the template
 * and then reads the instance's own keys and overrides over it. Components and overrides share
 * readFields, which stores the raw values in values_ and keeps pointers to them. Most problems are
 * reported through fail and reading goes on with the next key, so one pass can find many. Callers
 * look at failed() and incomplete() afterwards.
 */
#include "engine/scene/BlueprintReader.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/BlueprintLimits.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

namespace {

const char* kObjectKeys = "name, tag, active, position, rotation, scale, components, children";
const char* kInstanceKeys = "template, name, tag, active, position, rotation, scale, overrides";

// Paths may lead through nested instances, since contentOf is asked for the children at each
// level. Names are those of the blueprint itself, so an instance renamed in the template is found
// by its new name. A path without parts means `start`.
const ObjectBlueprint* findInBlueprint(const ObjectBlueprint& start, const ObjectPath& path) {
    if (path.parts.empty()) return &start;
    auto childrenOf = [](const ObjectBlueprint& s) -> const std::vector<ObjectBlueprint>& {
        return contentOf(s).children;
    };
    auto name = [](const ObjectBlueprint& s) -> const std::string& { return s.name; };
    return findBelow<ObjectBlueprint>(path.parts, 0, childrenOf(start), name, childrenOf);
}

bool isTransformKey(std::string_view key) { return key == "position" || key == "rotation" || key == "scale"; }

// Call it only with a key that isTransformKey accepts; anything else would end up in scale.
Vec3& transformField(ObjectBlueprint& out, std::string_view key) {
    return key == "position" ? out.position : key == "rotation" ? out.rotation : out.scale;
}

}  // namespace

BlueprintReader::BlueprintReader(std::string file, TemplateLibrary& templates, ContentProblems& problems,
                                 std::vector<std::string>& templateChain, std::deque<Json>& values)
    : file_(std::move(file)), templates_(templates), problems_(problems), chain_(templateChain), values_(values) {}

// Every problem found by this reader must come through here, or failed() would stay false; a
// broken template is the one case that sets failed_ by hand.
void BlueprintReader::fail(const std::string& at, std::string message) {
    problems_.add(file_, at, message);
    failed_ = true;
}

// Each reads the member `v` of the object at `objectAt`; the pointer is made only on failure.
bool BlueprintReader::readString(JsonRef v, const std::string& objectAt, std::string& out) {
    if (!v.isString()) return fail(pointerTo(objectAt, v.key()), "expected a string"), false;
    out = v.str();
    return true;
}

bool BlueprintReader::readBool(JsonRef v, const std::string& objectAt, bool& out) {
    if (!v.isBool()) return fail(pointerTo(objectAt, v.key()), "expected true or false"), false;
    out = v.boolean();
    return true;
}

bool BlueprintReader::readVector(JsonRef v, const std::string& objectAt, Vec3& out) {
    float xyz[3];
    // The size is tested before the loop and `ok` before each write, so a longer list cannot run
    // past xyz. `out` is assigned only at the end: after a bad element, such as in [1, "a", 3], it
    // keeps its former value.
    bool ok = v.isArray() && v.size() == 3;
    int i = 0;
    for (JsonRef e : v.children()) {
        if (!ok) break;
        ok = e.isNumber() && detail::finiteFloat(e.number());
        xyz[i++] = static_cast<float>(e.number());
    }
    if (!ok) return fail(pointerTo(objectAt, v.key()), "expected [x, y, z] of finite numbers"), false;
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
}

void BlueprintReader::readObject(JsonRef j, const std::string& at, ObjectBlueprint& out, int depth,
                                 const std::string* defaultName) {
    // Set before the returns below, because this object's children will be absent from the tree
    // and paths into them cannot be judged. A depth of 128 is still read; 129 is refused.
    if (!j.isObject() || depth > kMaxDepth) incomplete_ = true;
    if (!j.isObject()) return fail(at, "expected an object {\"name\", ...} or a template instance {\"template\", ...}");
    if (depth > kMaxDepth) return fail(at, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // Decided by the key's presence, not its type, so an object with a malformed "template" gets
    // readInstance's message and no complaints about missing plain keys.
    if (!j["template"].missing()) return readInstance(j, at, out);

    if (defaultName) out.name = *defaultName;
    bool named = defaultName != nullptr;
    for (JsonRef v : j.children()) {
        std::string_view key = v.key();
        if (key == "name") {
            named |= readString(v, at, out.name);
        } else if (key == "tag") {
            readString(v, at, out.tag);
        } else if (key == "active") {
            readBool(v, at, out.active);
        } else if (isTransformKey(key)) {
            readVector(v, at, transformField(out, key));
        } else if (key == "components") {
            if (!v.isArray()) {
                fail(pointerTo(at, key), "expected a list of components");
                continue;
            }
            std::string base = pointerTo(at, key);
            // Sized once before reading, so the slots do not move and the index in each pointer
            // matches the slot, even when an element before it was bad.
            out.components.resize(v.size());
            size_t i = 0;
            for (JsonRef c : v.children()) readComponent(c, pointerTo(base, i), out.components[i]), ++i;
        } else if (key == "children") {
            if (!v.isArray()) {
                fail(pointerTo(at, key), "expected a list of objects");
                continue;
            }
            std::string base = pointerTo(at, key);
            out.children.resize(v.size());
            size_t i = 0;
            for (JsonRef c : v.children()) {
                readObject(c, pointerTo(base, i), out.children[i], depth + 1);
                // An instance's count already includes its whole template, so adding the
                // children's counts covers nested copies without walking them. The sum is capped.
                out.objectCount = addObjectCounts(out.objectCount, out.children[i].objectCount);
                ++i;
            }
        } else {
            fail(pointerTo(at, key), "unknown key \"" + std::string(key) + "\" (an object has " + kObjectKeys + ")");
        }
    }
    // A "name" of the wrong type was reported by readString, so only a name that is absent is
    // reported here.
    if (!named && j["name"].missing()) fail(at, "an object needs a \"name\"");
}

// `enabled` is not a registered field but a switch of every component, so it is returned apart,
// and stays empty when it is not written. That lets an override tell "not mentioned" from "false".
// `skipType` is for components, whose "type" names the class; in an override the class is the key,
// and "type" would be looked up as a field.
void BlueprintReader::readFields(const ClassInfo& type, JsonRef j, const std::string& at, std::vector<FieldValue>& out,
                                 std::optional<bool>& enabled, bool skipType) {
    out.reserve(j.size());
    for (JsonRef v : j.children()) {
        std::string_view key = v.key();
        if (key == "type" && skipType) continue;
        if (key == "enabled") {
            bool on = true;
            if (readBool(v, at, on)) enabled = on;
            continue;
        }
        const FieldInfo* f = type.field(key);
        if (!f) {
            fail(pointerTo(at, key), type.name + " has no field \"" + std::string(key) + "\"");
            continue;
        }
        if (f->readOnly()) {
            fail(pointerTo(at, key), type.name + "." + f->name + " is read-only");
            continue;
        }
        // The blueprint keeps the address of the stored value. A deque leaves its elements in
        // place when it grows at the end; a vector would move them and leave earlier FieldValues
        // dangling.
        values_.push_back(v.toJson());
        out.push_back({f, &values_.back()});
    }
}

void BlueprintReader::readComponent(JsonRef j, const std::string& at, ComponentBlueprint& out) {
    // Set before the checks so that even a component that fails can be located. `type` is assigned
    // only once the class is found.
    out.pointer = at;
    out.node = j;
    if (!j.isObject()) return fail(at, "expected a component {\"type\": ..., fields...}");
    JsonRef t = j["type"];
    if (t.missing()) return fail(at, "a component needs a \"type\"");
    if (!t.isString()) return fail(pointerTo(at, "type"), "expected a component type name");
    const ClassInfo* type = Registry::instance().find(t.str());
    if (!type) return fail(pointerTo(at, "type"), "unknown component type \"" + std::string(t.str()) + "\"");
    out.type = type;
    std::optional<bool> enabled;
    readFields(*type, j, at, out.fields, enabled, true);
    // A component that does not mention "enabled" is on.
    out.enabled = enabled.value_or(true);
}

void BlueprintReader::readInstance(JsonRef j, const std::string& at, ObjectBlueprint& out) {
    JsonRef nameJson = j["template"];
    std::string here = pointerTo(at, "template");
    // Each early return below leaves incomplete_ true, as the template's objects are then unknown.
    // On success the earlier value is put back rather than false, because another object may
    // already have set it.
    bool wasIncomplete = incomplete_;
    incomplete_ = true;  // until the template is in hand
    if (!nameJson.isString()) return fail(here, "expected a template name");
    std::string name(nameJson.str());
    if (std::string why = TemplateLibrary::badName(name); !why.empty()) return fail(here, why);
    // chain_ holds the names of the templates being read, outermost first. With A, B, C in it and
    // B wanted again, the message reads "B -> C -> B"; A is left out because it is not part of the
    // loop. This must come before get, which would otherwise go round the cycle.
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
        std::string cycle;
        for (auto it = std::find(chain_.begin(), chain_.end(), name); it != chain_.end(); ++it) cycle += *it + " -> ";
        return fail(here, "template cycle: " + cycle + name);
    }
    std::string path = templates_.dir().templateFile(name);
    // Tested here so that a missing template is reported at the instance that names it.
    if (!fileExists(path)) return fail(here, "template \"" + name + "\" not found (no file " + path + ")");
    auto t = templates_.get(name, problems_, chain_);
    if (!t) {
        failed_ = true;  // the template's own problems are in the list already
        return;
    }
    incomplete_ = wasIncomplete;

    // The template root's own values, then the instance's keys.
    const ObjectBlueprint& root = t->root();
    out.name = root.name;
    out.tag = root.tag;
    out.active = root.active;
    out.position = root.position;
    out.rotation = root.rotation;
    out.scale = root.scale;
    // Must be set before the keys are read: readOverride takes the template's name from it and
    // looks up paths in its content.
    out.instanceOf = t;
    out.objectCount = t->objectCount();

    for (JsonRef v : j.children()) {
        std::string_view key = v.key();
        if (key == "template") continue;
        if (key == "name") {
            readString(v, at, out.name);
        } else if (key == "tag") {
            readString(v, at, out.tag);
        } else if (key == "active") {
            readBool(v, at, out.active);
        } else if (isTransformKey(key)) {
            readVector(v, at, transformField(out, key));
        } else if (key == "overrides") {
            std::string base = pointerTo(at, key);
            if (!v.isArray()) {
                fail(base, "expected a list of overrides");
                continue;
            }
            // Sized before reading so that the reference to each element stays valid while it is
            // filled in. readOverride also gets `out` itself, but only to look up the target.
            out.overrides.resize(v.size());
            size_t i = 0;
            for (JsonRef o : v.children()) readOverride(o, pointerTo(base, i), out, out.overrides[i]), ++i;
        } else {
            fail(pointerTo(at, key),
                 "unknown key \"" + std::string(key) + "\" (an instance has " + kInstanceKeys + ")");
        }
    }
}

void BlueprintReader::readOverride(JsonRef j, const std::string& at, const ObjectBlueprint& instance,
                                   OverrideBlueprint& out) {
    if (!j.isObject()) return fail(at, "expected an override {\"path\", \"active\", \"tag\", \"components\"}");
    const std::string& templateName = instance.instanceOf->name();
    // The path is resolved before the other keys, whatever their order in the file, since the
    // component types below are checked against the object it leads to.
    JsonRef p = j["path"];
    if (p.missing()) return fail(at, "an override needs a \"path\"");
    std::string pathAt = pointerTo(at, "path");
    if (!p.isString()) return fail(pathAt, "expected a string");
    out.path = p.str();
    ObjectPath path = ObjectPath::parse(out.path);
    if (path.kind != ObjectPath::Kind::Relative)
        return fail(pathAt, "an override's path starts with \".\" (the instance's root), e.g. \"./Body\"");
    const ObjectBlueprint* target = findInBlueprint(instance, path);
    if (!target) return fail(pathAt, "no object at \"" + out.path + "\" in template " + templateName);
    const ObjectBlueprint& content = contentOf(*target);

    for (JsonRef v : j.children()) {
        std::string_view key = v.key();
        if (key == "path") continue;
        if (key == "active") {
            bool on = true;
            if (readBool(v, at, on)) out.active = on;
        } else if (key == "tag") {
            std::string tag;
            if (readString(v, at, tag)) out.tag = tag;
        } else if (key == "components") {
            std::string here = pointerTo(at, key);
            if (!v.isObject()) {
                fail(here, "expected {\"ComponentType\": {\"field\": value, ...}, ...}");
                continue;
            }
            for (JsonRef fields : v.children()) {
                std::string typeName(fields.key());
                std::string typeAt = pointerTo(here, typeName);
                const ClassInfo* type = Registry::instance().find(typeName);
                if (!type) {
                    fail(typeAt, "unknown component type \"" + typeName + "\"");
                    continue;
                }
                // Classes are compared by ClassInfo address, so the exact type must be named; a
                // base class does not match a derived component. One component of the type is
                // enough.
                bool present = std::any_of(content.components.begin(), content.components.end(),
                                           [&](const ComponentBlueprint& c) { return c.type == type; });
                if (!present) {
                    fail(typeAt, "\"" + out.path + "\" of template " + templateName + " has no " + typeName);
                    continue;
                }
                if (!fields.isObject()) {
                    fail(typeAt, "expected {\"field\": value, ...}");
                    continue;
                }
                // Added to the list only after its type and shape have passed, so each entry in
                // out.components has a class that the target really has.
                OverrideBlueprint::Component c;
                c.type = type;
                c.pointer = typeAt;
                readFields(*type, fields, typeAt, c.fields, c.enabled, false);
                out.components.push_back(std::move(c));
            }
        } else {
            fail(pointerTo(at, key),
                 "unknown key \"" + std::string(key) + "\" (an override has path, active, tag, components)");
        }
    }
}

}  // namespace engine
