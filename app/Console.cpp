#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "app/ConsoleValue.h"
#include "app/ConsoleWidgets.h"
#include "app/ScriptLexer.h"
#include "app/TerminationSignal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldLimits.h"
#include "engine/prefs/PrefsStore.h"
#include "kits/vehicle/VehicleManager.h"

namespace app {

using engine::Json;
using engine::Object;

namespace {

std::optional<long long> parseInteger(const std::string& s) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// A number the game can hold: every value a command takes ends up in a float, so one past
// the float range (1e39) is refused rather than turned into infinity.
std::optional<double> parseNumber(const std::string& s) {
    try {
        Json j = Json::parse(s);
        if (j.is_number() && std::isfinite(static_cast<float>(j.get<double>()))) return j.get<double>();
    } catch (const Json::exception&) {
    }
    return std::nullopt;
}

Json vec(engine::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json componentJson(const engine::Component& c) {
    Json j = {{"type", c.typeName()}, {"enabled", c.enabled()}};
    if (const engine::ClassInfo* info = c.classInfo())
        for (auto& f : info->fields) j[f.name] = f.read(c);
    return j;
}

Json objectJson(Object& o) {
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
            {"position", vec(t.position())},
            {"rotation", vec(t.eulerAngles())},
            {"localPosition", vec(t.localPosition())},
            {"localRotation", vec(t.localEulerAngles())},
            {"localScale", vec(t.localScale())},
            {"parent", o.parent() ? Json(o.parent()->path()) : Json(nullptr)},
            {"children", children},
            {"components", components}};
}

engine::Component* findComponent(Object& o, const std::string& type) {
    for (auto& c : o.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

// Turns paths in field values into objects of the current scene.
struct SceneResolver : engine::RefResolver {
    engine::Scene* scene = nullptr;
    Object* object(const std::string& p) const override { return scene ? scene->findPath(p) : nullptr; }
};

}  // namespace

Console::Console(engine::Runtime& runtime, ConsoleHost host, std::ostream& out, float frameSeconds)
    : runtime_(runtime), host_(std::move(host)), out_(out), dt_(frameSeconds) {}

void Console::print(const Json& value) {
    out_ << value.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out_.flush();
}

Object* Console::resolve(const std::string& path) const {
    engine::Scene* scene = runtime_.scene();
    if (path == "vehicle") return kits::vehicle::currentPlayerCarObject(runtime_);
    if (!scene || path.empty()) return nullptr;
    if (path[0] == '#') return scene->findByName(path.substr(1));
    if (path[0] == '@') return scene->findByTag(path.substr(1));
    if (path[0] == '/') return scene->findPath(path);
    return nullptr;
}

std::optional<std::string> Console::execute(std::string_view text) {
    std::optional<std::string> error = executeLine(text);
    if (error) *error = boundMessage(*error);
    return error;
}

void Console::runFrames(long long frames) {
    // A long run stops at the frame a termination signal arrives; the caller commits.
    for (long long i = 0; i < frames && !app::terminationRequested(); ++i) runtime_.frame(dt_);
}

std::optional<std::string> Console::executeLine(std::string_view text) {
    LexResult lexed = lexLine(text);
    if (lexed.error) return *lexed.error;
    const auto& w = lexed.line.words;
    if (w.empty()) return std::nullopt;
    const std::string& cmd = w[0];
    auto args = [&](size_t min, size_t max) -> std::optional<std::string> {
        if (w.size() - 1 < min || w.size() - 1 > max)
            return "'" + cmd + "' takes " +
                   (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
                   " argument" + (max == 1 ? "" : "s");
        return std::nullopt;
    };
    // VALUE is JSON: the rest of the line from the given word on.
    auto valueFrom = [&](size_t word, Json& out) -> std::optional<std::string> {
        std::string_view rest = text.substr(lexed.line.starts[word]);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
        return parseValue(rest, out);
    };
    auto object = [&](const std::string& path, Object*& out) -> std::optional<std::string> {
        out = resolve(path);
        if (!out) return "no object at " + echo(path);
        return std::nullopt;
    };

    if (cmd == "load") {
        if (auto e = args(1, 1)) return e;
        auto n = parseInteger(w[1]);
        if (!n || *n < INT32_MIN || *n > INT32_MAX) return "load takes a build index";
        if (!host_.loadIndex) return "no scenes to load";
        return host_.loadIndex(static_cast<int>(*n));
    }
    if (cmd == "load-file") {
        if (auto e = args(1, 1)) return e;
        if (!host_.loadFile) return "no scenes to load";
        return host_.loadFile(w[1]);
    }
    if (cmd == "frames" || cmd == "run") {
        if (auto e = args(1, 1)) return e;
        long long frames = 0;
        if (cmd == "frames") {
            auto n = parseInteger(w[1]);
            if (!n || *n < 0) return "frames takes a count of 0 or more";
            frames = *n;
        } else {
            auto s = parseNumber(w[1]);
            if (!s || !std::isfinite(*s) || *s < 0) return "run takes seconds of 0 or more";
            if (*s / dt_ > 1e12) return "run takes at most a trillion frames";
            frames = static_cast<long long>(std::ceil(*s / dt_ - 1e-9));
        }
        runFrames(frames);
        return std::nullopt;
    }
    if (cmd == "click") {
        if (auto e = args(1, 1)) return e;
        Object* o;
        if (auto e = object(w[1], o)) return e;
        return clickButton(*o);
    }
    if (cmd == "slide" || cmd == "pick") {
        if (auto e = args(2, 2)) return e;
        Object* o;
        if (auto e = object(w[1], o)) return e;
        auto v = parseNumber(w[2]);
        if (!v || !std::isfinite(*v)) return cmd + " takes a number";
        return cmd == "slide" ? slideSlider(*o, static_cast<float>(*v)) : pickDropdown(*o, *v);
    }
    if (cmd == "type") {
        if (w.size() < 2) return "'type' takes a path and text";
        Object* o;
        if (auto e = object(w[1], o)) return e;
        std::string textArg;
        if (w.size() > 2) {
            // The rest of the line, as typed (a quoted rest loses its quotes).
            textArg = std::string(text.substr(lexed.line.starts[2]));
            while (!textArg.empty() && (textArg.back() == '\r' || textArg.back() == '\n')) textArg.pop_back();
            if (w.size() == 3 && !textArg.empty() && textArg.front() == '"') textArg = w[2];
        }
        return typeInto(*o, textArg);
    }
    if (cmd == "drag") {
        if (w.size() < 3) return "'drag' takes a path and start or end";
        Object* o;
        if (auto e = object(w[1], o)) return e;
        if (w[2] == "start") {
            if (w.size() != 3) return "'drag PATH start' takes nothing more";
            return dragScroll(*o, true, 0);
        }
        if (w[2] == "end") {
            if (w.size() != 4) return "'drag PATH end' takes a velocity";
            auto v = parseNumber(w[3]);
            if (!v || !std::isfinite(*v)) return "drag end takes a number";
            return dragScroll(*o, false, static_cast<float>(*v));
        }
        return "drag takes start or end";
    }
    if (cmd == "call") {
        if (w.size() < 4) return "'call' takes a path, a class, an operation and an optional value";
        Object* o;
        if (auto e = object(w[1], o)) return e;
        Json arg;
        if (w.size() > 4)
            if (auto e = valueFrom(4, arg)) return e;
        std::string error;
        if (!engine::callOperation(*o, w[2], w[3], arg, &error)) return error;
        return std::nullopt;
    }
    if (cmd == "send") {
        if (auto e = args(2, 2)) return e;
        Object* o;
        if (auto e = object(w[1], o)) return e;
        o->sendMessage(w[2]);
        return std::nullopt;
    }
    if (cmd == "set") {
        if (w.size() < 4) return "'set' takes a path, TYPE.FIELD and a value";
        Object* o;
        if (auto e = object(w[1], o)) return e;
        auto dot = w[2].find('.');
        if (dot == std::string::npos) return "set takes TYPE.FIELD";
        std::string type = w[2].substr(0, dot), field = w[2].substr(dot + 1);
        engine::Component* c = findComponent(*o, type);
        if (!c) return "no " + echo(type) + " on " + o->path();
        Json value;
        if (auto e = valueFrom(3, value)) return e;
        if (field == "enabled") {
            if (!value.is_boolean()) return "enabled takes true or false";
            c->setEnabled(value.get<bool>());
            return std::nullopt;
        }
        const engine::FieldInfo* f = c->classInfo() ? c->classInfo()->field(field) : nullptr;
        if (!f) return echo(type) + " has no field \"" + echo(field) + "\"";
        if (f->readOnly()) return echo(w[2]) + " is read-only";
        engine::FieldCheck check;
        f->check(value, check);
        if (!check.ok()) return echo(w[2]) + ": " + check.own.front().message;
        SceneResolver resolver;
        resolver.scene = runtime_.scene();
        f->assign(*c, value, resolver);
        return std::nullopt;
    }
    if (cmd == "move") {
        if (auto e = args(4, 4)) return e;
        Object* o;
        if (auto e = object(w[1], o)) return e;
        float xyz[3];
        for (int i = 0; i < 3; ++i) {
            auto v = parseNumber(w[2 + i]);
            if (!v || !std::isfinite(*v)) return "move takes three numbers";
            if (std::fabs(*v) > engine::world::kExtent)
                return "move takes positions from " + std::to_string(-static_cast<int>(engine::world::kExtent)) + " to " +
                       std::to_string(static_cast<int>(engine::world::kExtent));
            xyz[i] = static_cast<float>(*v);
        }
        // Physics notices the changed transform and teleports the body.
        o->transform().setPosition({xyz[0], xyz[1], xyz[2]});
        return std::nullopt;
    }
    if (cmd == "input") {
        if (auto e = args(2, 2)) return e;
        auto axis = engine::axisFromName(w[1]);
        if (!axis) return "unknown input axis \"" + echo(w[1]) + "\"";
        auto v = parseNumber(w[2]);
        if (!v || !std::isfinite(*v) || *v < -1 || *v > 1) return "input takes a value from -1 to 1";
        runtime_.input().setAxis(*axis, static_cast<float>(*v));
        return std::nullopt;
    }
    if (cmd == "key") {
        if (auto e = args(2, 2)) return e;
        auto action = engine::actionFromName(w[1]);
        if (!action) return "unknown key \"" + echo(w[1]) + "\"";
        if (w[2] != "down" && w[2] != "up") return "key takes down or up";
        runtime_.input().setAction(*action, w[2] == "down");
        return std::nullopt;
    }
    if (cmd == "get") {
        if (auto e = args(1, 2)) return e;
        Object* o;
        if (auto e = object(w[1], o)) return e;
        if (w.size() == 2) {
            print(objectJson(*o));
            return std::nullopt;
        }
        auto dot = w[2].find('.');
        std::string type = w[2].substr(0, dot);
        engine::Component* c = findComponent(*o, type);
        if (!c) return "no " + echo(type) + " on " + o->path();
        Json j = componentJson(*c);
        if (dot == std::string::npos) {
            print(j);
            return std::nullopt;
        }
        std::string field = w[2].substr(dot + 1);
        if (!j.contains(field)) return echo(type) + " has no field \"" + echo(field) + "\"";
        print(j[field]);
        return std::nullopt;
    }
    if (cmd == "static" || cmd == "set-static") {
        if (cmd == "static") {
            if (auto e = args(1, 1)) return e;
        } else if (w.size() < 3) {
            return "'set-static' takes CLASS.FIELD and a value";
        }
        auto dot = w[1].find('.');
        if (dot == std::string::npos) return cmd + " takes CLASS.FIELD";
        const engine::StaticInfo* s =
            engine::Registry::instance().findStatic(w[1].substr(0, dot), w[1].substr(dot + 1));
        if (!s) return "no class-level field " + echo(w[1]);
        if (cmd == "static") {
            print(s->get());
            return std::nullopt;
        }
        Json value;
        if (auto e = valueFrom(2, value)) return e;
        if (!s->set(value)) return echo(w[1]) + " cannot hold " + echo(value.dump());
        return std::nullopt;
    }
    if (cmd == "prefs" || cmd == "set-prefs") {
        if (!host_.prefs) return "no preferences store";
        if (cmd == "prefs") {
            if (auto e = args(1, 1)) return e;
            using Type = engine::PrefsStore::ValueType;
            Type type = host_.prefs->typeOf(w[1]);
            Json value = nullptr;
            if (type == Type::Int) value = host_.prefs->getInt(w[1]);
            if (type == Type::Float) value = host_.prefs->getFloat(w[1], 0.0f);
            print({{"key", w[1]}, {"present", type != Type::Absent}, {"value", value}});
            return std::nullopt;
        }
        if (w.size() < 3) return "'set-prefs' takes a key and a value";
        Json value;
        if (auto e = valueFrom(2, value)) return e;
        // Read wide and checked before narrowing: a too-large integer must not wrap (2^64-1 to
        // -1), nor a number past the float range become infinity.
        if (value.is_number_unsigned()) {
            if (value.get<unsigned long long>() > INT32_MAX) return "integer out of 32-bit range";
            host_.prefs->setInt(w[1], static_cast<int>(value.get<unsigned long long>()));
        } else if (value.is_number_integer()) {
            auto i = value.get<long long>();
            if (i < INT32_MIN || i > INT32_MAX) return "integer out of 32-bit range";
            host_.prefs->setInt(w[1], static_cast<int>(i));
        } else if (value.is_number_float()) {
            double d = value.get<double>();
            if (!std::isfinite(static_cast<float>(d))) return "number out of float range";
            host_.prefs->setFloat(w[1], static_cast<float>(d));
        } else {
            return "set-prefs takes an integer or a number";
        }
        return std::nullopt;
    }
    if (cmd == "find") {
        if (auto e = args(2, 2)) return e;
        Json out = Json::array();
        engine::Scene* scene = runtime_.scene();
        if (w[1] != "name" && w[1] != "tag" && w[1] != "type") return "find takes name, tag or type";
        if (scene)
            scene->forEachObject([&](Object& o) {
                if (!o.live() || o.destroyPending()) return;
                bool hit = (w[1] == "name" && o.name() == w[2]) || (w[1] == "tag" && o.tag() == w[2]) ||
                           (w[1] == "type" && findComponent(o, w[2]));
                if (hit) out.push_back(o.path());
            });
        print(out);
        return std::nullopt;
    }
    if (cmd == "vehicle") {
        if (auto e = args(0, 0)) return e;
        print(kits::vehicle::describeCurrentPlayerCar(runtime_));
        return std::nullopt;
    }
    if (cmd == "time") {
        if (auto e = args(0, 0)) return e;
        const auto& t = runtime_.time();
        print({{"scene", runtime_.scene() ? runtime_.scene()->buildIndex() : -1},
               {"frame", t.frameCount},
               {"time", t.time},
               {"timeScale", t.timeScale}});
        return std::nullopt;
    }
    if (cmd == "events") {
        if (auto e = args(1, 1)) return e;
        if (w[1] == "on")
            runtime_.events().setSink([this](const Json& e) { print(e); });
        else if (w[1] == "off")
            runtime_.events().setSink(nullptr);
        else
            return "events takes on or off";
        return std::nullopt;
    }
    return "unknown command \"" + echo(cmd) + "\"";
}

}  // namespace app
