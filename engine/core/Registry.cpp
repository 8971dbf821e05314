/*
 * Maps component classes, by name or by C++ type, to descriptions of their fields, operations and
 * static fields, and runs an operation on an object's component by name. insert() fills the tables
 * that the find functions read; classes_ owns each ClassInfo, and both maps point into it.
 * callOperation() goes from class name to ClassInfo to OpInfo, checks the argument, then looks for
 * the component on the object. A lookup that misses returns null, which callOperation() turns into
 * a message.
 */
#include "engine/core/Registry.h"

#include <cassert>
#include <cstdio>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

const StaticInfo* ClassInfo::staticField(std::string_view n) const {
    for (auto& s : statics)
        if (s.name == n) return &s;
    return nullptr;
}

const Component& ClassInfo::prototype() const {
    // Built on first use; call_once makes concurrent first callers share one instance.
    std::call_once(prototypeOnce_, [&] { prototype_ = create(); });
    return *prototype_;
}

Json ClassInfo::readAll(const Component& c) const {
    // Starts as an object so that a class without fields gives {} and not null.
    Json out = Json::object();
    for (auto& f : fields) out[f.name] = f.read(c);
    return out;
}

Registry& Registry::instance() {
    static Registry* r = new Registry();  // kept to the end: components may outlive statics
    return *r;
}

void Registry::insert(std::unique_ptr<ClassInfo> info) {
    if (byName_.count(info->name)) {
        std::fprintf(stderr, "drivetown: class \"%s\" registered twice\n", info->name.c_str());
        assert(false && "class registered twice");
        return;
    }
    // The maps take the raw pointer before the move empties info; the ClassInfo itself stays put
    // when classes_ grows.
    byName_[info->name] = info.get();
    byType_[info->type] = info.get();
    classes_.push_back(std::move(info));
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto& c : classes_) out.push_back(c.get());
    return out;
}

const StaticInfo* Registry::findStatic(std::string_view className, std::string_view field) const {
    const ClassInfo* c = find(className);
    return c ? c->staticField(field) : nullptr;
}

std::string registeredNameOf(const std::type_info& type) {
    const ClassInfo* c = Registry::instance().find(std::type_index(type));
    return c ? c->name : std::string("component");
}

bool callOperation(Object& object, std::string_view className, std::string_view opName, const Json& arg,
                   std::string* error) {
    auto say = [&](std::string m) {
        if (error) *error = std::move(m);
        return false;
    };
    const ClassInfo* info = Registry::instance().find(className);
    if (!info) return say("unknown class \"" + std::string(className) + "\"");
    const OpInfo* op = info->op(opName);
    if (!op) return say("class " + info->name + " has no operation \"" + std::string(opName) + "\"");
    if (!argFits(op->arg, arg)) return say("operation " + info->name + "." + op->name + " cannot take " + arg.dump());
    for (auto& c : object.components()) {
        // Compares the run-time class exactly, so a component derived from the named class does
        // not match.
        if (std::type_index(typeid(*c)) == info->type) {
            op->call(*c, arg);
            return true;
        }
    }
    return say("no " + info->name + " on " + object.path());
}

}  // namespace engine
