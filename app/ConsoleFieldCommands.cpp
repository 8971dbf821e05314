// get, set, static, set-static: the registered fields of components and of classes.
#include "app/ConsoleCommand.h"
#include "app/ConsoleHandlers.h"
#include "app/ConsoleValue.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace app {

using engine::Json;

namespace {

Json vectorJson(engine::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Registered fields are written after the two fixed keys, so a field named "type" or "enabled"
// would replace the fixed one. A component without class info gives just those two keys.
Json componentJson(const engine::Component& c) {
    Json j = {{"type", c.typeName()}, {"enabled", c.enabled()}};
    if (const engine::ClassInfo* info = c.classInfo())
        for (auto& f : info->fields) j[f.name] = f.read(c);
    return j;
}

// Children appear by name only, so printing an object does not descend into the tree below it,
// while its components are written out with all their registered fields. A root object has a null
// parent.
Json objectJson(engine::Object& o) {
    Json children = Json::array();
    for (auto& ch : o.children()) children.push_back(ch->name());
    Json components = Json::array();
    for (auto& c : o.components()) components.push_back(componentJson(*c));
    auto& t = o.transform();
    return {{"path", o.path()},
            {"name", o.name()},
            {"tag", o.tag()},
            {"active", o.activeSelf()},
            {"live", o.live()},
            {"position", vectorJson(t.position())},
            {"rotation", vectorJson(t.eulerAngles())},
            {"localPosition", vectorJson(t.localPosition())},
            {"localRotation", vectorJson(t.localEulerAngles())},
            {"localScale", vectorJson(t.localScale())},
            {"parent", o.parent() ? Json(o.parent()->path()) : Json(nullptr)},
            {"children", children},
            {"components", components}};
}

// Turns paths in field values into objects of the current scene.
struct SceneResolver : engine::RefResolver {
    engine::Scene* scene = nullptr;
    // Without a scene every path resolves to null.
    engine::Object* object(const std::string& p) const override { return scene ? scene->findPath(p) : nullptr; }
};

// static and set-static: the class-level field CLASS.FIELD of the first word.
CommandResult classField(const ConsoleCall& c, const engine::StaticInfo*& out) {
    // Both callers check their word count first, so word 1 exists here.
    const std::string& name = c.words()[1];
    auto dot = name.find('.');
    if (dot == std::string::npos) return c.name() + " takes CLASS.FIELD";
    // The split is at the first dot: "A.b.c" means class "A" and field "b.c".
    out = engine::Registry::instance().findStatic(name.substr(0, dot), name.substr(dot + 1));
    if (!out) return "no class-level field " + echo(name);
    return std::nullopt;
}

}  // namespace

engine::Component* findComponent(engine::Object& o, const std::string& type) {
    for (auto& c : o.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

// One word after the name prints the whole object, a second picks a component, and a dot in it
// picks one field of that component.
CommandResult getCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(1, 2)) return e;
    const auto& w = c.words();
    engine::Object* o;
    if (auto e = c.object(w[1], o)) return e;
    if (w.size() == 2) {
        c.print(objectJson(*o));
        return std::nullopt;
    }
    auto dot = w[2].find('.');
    // Without a dot the position is npos, and substr then takes the whole word as the type.
    std::string type = w[2].substr(0, dot);
    engine::Component* comp = findComponent(*o, type);
    if (!comp) return "no " + echo(type) + " on " + o->path();
    Json j = componentJson(*comp);
    if (dot == std::string::npos) {
        c.print(j);
        return std::nullopt;
    }
    std::string field = w[2].substr(dot + 1);
    // Looked up in the printed form, so "type" and "enabled" can be read like registered fields.
    if (!j.contains(field)) return echo(type) + " has no field \"" + echo(field) + "\"";
    c.print(j[field]);
    return std::nullopt;
}

// Only a minimum is checked, because the value is the rest of the line and may itself contain
// blanks.
CommandResult setCommand(const ConsoleCall& c) {
    const auto& w = c.words();
    if (w.size() < 4) return "'set' takes a path, TYPE.FIELD and a value";
    engine::Object* o;
    if (auto e = c.object(w[1], o)) return e;
    auto dot = w[2].find('.');
    if (dot == std::string::npos) return "set takes TYPE.FIELD";
    std::string type = w[2].substr(0, dot), field = w[2].substr(dot + 1);
    engine::Component* comp = findComponent(*o, type);
    if (!comp) return "no " + echo(type) + " on " + o->path();
    Json value;
    if (auto e = c.valueFrom(3, value)) return e;
    // The enabled state belongs to the component and not to its registered fields, so it is
    // handled before the field lookup and also works on a component without class info.
    if (field == "enabled") {
        if (!value.is_boolean()) return "enabled takes true or false";
        comp->setEnabled(value.get<bool>());
        return std::nullopt;
    }
    const engine::FieldInfo* f = comp->classInfo() ? comp->classInfo()->field(field) : nullptr;
    if (!f) return echo(type) + " has no field \"" + echo(field) + "\"";
    if (f->readOnly()) return echo(w[2]) + " is read-only";
    engine::FieldCheck check;
    // The value is checked before anything is assigned, so a refused value leaves the field as it
    // was. Only the first problem is reported.
    f->check(value, check);
    if (!check.ok()) return echo(w[2]) + ": " + check.own.front().message;
    SceneResolver resolver;
    // Paths inside the value are looked up in the scene that is current at this moment.
    resolver.scene = c.runtime().scene();
    f->assign(*comp, value, resolver);
    return std::nullopt;
}

CommandResult staticCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(1, 1)) return e;
    const engine::StaticInfo* s;
    // classField sets the pointer before it reports success, so it may be used only after this
    // check.
    if (auto e = classField(c, s)) return e;
    c.print(s->get());
    return std::nullopt;
}

CommandResult setStaticCommand(const ConsoleCall& c) {
    if (c.words().size() < 3) return "'set-static' takes CLASS.FIELD and a value";
    const engine::StaticInfo* s;
    if (auto e = classField(c, s)) return e;
    Json value;
    if (auto e = c.valueFrom(2, value)) return e;
    // The refused value is repeated in its parsed JSON form, not as it was typed.
    if (!s->set(value)) return echo(c.words()[1]) + " cannot hold " + echo(value.dump());
    return std::nullopt;
}

}  // namespace app
