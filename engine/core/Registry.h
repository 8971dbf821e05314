// The registry of component classes: each class's name, its fields and its public operations,
// and class-level (static) fields. The scene loader sets fields through it, widgets and
// messages call operations through it, and the automation console reads and calls through
// it. Each class registers itself in a short table at the end of its .cpp:
//
//   void registerScriptMoney(engine::Registry& r) {
//       r.add<ScriptMoney>("ScriptMoney")
//           .field("purch", &ScriptMoney::purch)
//           .field("Kupit", &ScriptMoney::Kupit)
//           .op("On", &ScriptMoney::On);
//   }
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

using Json = nlohmann::json;

struct FieldInfo {
    std::string name;
    std::string kind;  // for messages: "integer", "object reference", ...
    std::function<void(const Json&, FieldCheck&)> check;
    // Empty for a read-only field.
    std::function<void(Component&, const Json&, const RefResolver&)> assign;
    std::function<Json(const Component&)> read;
    // Read by the console, never written by scene data or `set`: state the component works
    // out itself (a speed, a lap count, the panels it built).
    bool readOnly() const { return !assign; }
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Json&)> call;
};

struct StaticInfo {
    std::string name;
    std::string kind;
    std::function<Json()> get;
    // False when the value does not fit the field's type.
    std::function<bool(const Json&)> set;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticInfo> statics;
    // Optional check of a component's data as a whole (e.g. a negative radius), run by the
    // scene loader once every field has its right type. `c.pointer` is the component's;
    // append "/field" to point at one field.
    std::function<void(const Json& component, FieldCheck& c)> validate;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    const StaticInfo* staticField(std::string_view n) const;
    // An instance kept for type tests before any object exists.
    const Component& prototype() const;
    // Every field's current value, by name.
    Json readAll(const Component& c) const;

private:
    mutable std::unique_ptr<Component> prototype_;
    mutable std::once_flag prototypeOnce_;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // `member` may belong to T or to one of its bases.
    template <class F, class C>
    requires std::is_base_of_v<C, T> ClassBuilder& field(std::string name, F C::*member) {
        using Traits = FieldTraits<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Traits::kind();
        f.check = [](const Json& j, FieldCheck& c) { Traits::check(j, c); };
        f.assign = [member](Component& comp, const Json& j, const RefResolver& r) {
            Traits::assign(static_cast<T&>(comp).*member, j, r);
        };
        f.read = [member](const Component& comp) { return Traits::read(static_cast<const T&>(comp).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A text field that takes one of a fixed set of words.
    template <class C>
    requires std::is_base_of_v<C, T> ClassBuilder& choice(std::string name, std::string C::*member,
                                                          std::vector<std::string> words) {
        field(name, member);
        FieldInfo& f = info_.fields.back();
        f.kind = "one of " + joinWords(words);
        f.check = [words](const Json& j, FieldCheck& c) {
            if (!j.is_string()) return c.fail("expected a string");
            for (auto& w : words)
                if (j.get<std::string>() == w) return;
            c.fail("expected one of " + joinWords(words));
        };
        return *this;
    }

    // A field read and written through accessors (for state kept elsewhere, e.g. in Bullet).
    template <class V, class C, class D>
    requires(std::is_base_of_v<C, T>&& std::is_base_of_v<D, T>) ClassBuilder& property(std::string name,
                                                                                       V (C::*getter)() const,
                                                                                       void (D::*setter)(V)) {
        using Traits = FieldTraits<std::decay_t<V>>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Traits::kind();
        f.check = [](const Json& j, FieldCheck& c) { Traits::check(j, c); };
        f.assign = [setter](Component& comp, const Json& j, const RefResolver& r) {
            std::decay_t<V> v{};
            Traits::assign(v, j, r);
            (static_cast<T&>(comp).*setter)(v);
        };
        f.read = [getter](const Component& comp) { return Traits::read((static_cast<const T&>(comp).*getter)()); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A read-only value worked out through an accessor.
    template <class V, class C>
    requires std::is_base_of_v<C, T> ClassBuilder& readOnly(std::string name, V (C::*getter)() const) {
        using Traits = FieldTraits<std::decay_t<V>>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Traits::kind();
        f.check = [](const Json& j, FieldCheck& c) { Traits::check(j, c); };
        f.read = [getter](const Component& comp) { return Traits::read((static_cast<const T&>(comp).*getter)()); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A read-only member: state the component keeps for itself at run time.
    template <class F, class C>
    requires std::is_base_of_v<C, T> ClassBuilder& readOnly(std::string name, F C::*member) {
        field(std::move(name), member);
        info_.fields.back().assign = nullptr;
        return *this;
    }

    // Bounds the field just added: a number, or every number of a vector, outside [lo, hi]
    // is refused with the range, in scene data and from the console alike.
    ClassBuilder& range(double lo, double hi) {
        FieldInfo& f = info_.fields.back();
        f.check = [typed = std::move(f.check), lo, hi](const Json& j, FieldCheck& c) {
            typed(j, c);
            if (c.ok() && !withinRange(j, lo, hi)) c.fail("must be from " + rangeBound(lo) + " to " + rangeBound(hi));
        };
        return *this;
    }

    ClassBuilder& validate(std::function<void(const Json& component, FieldCheck& c)> fn) {
        info_.validate = std::move(fn);
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> ClassBuilder& op(std::string name, void (C::*fn)()) {
        info_.ops.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A, class C>
    requires std::is_base_of_v<C, T> ClassBuilder& op(std::string name, void (C::*fn)(A)) {
        using Arg = std::decay_t<A>;
        info_.ops.push_back({std::move(name), ArgTraits<Arg>::kind, [fn](Component& c, const Json& j) {
                                 Arg a = ArgTraits<Arg>::from(j);
                                 (static_cast<T&>(c).*fn)(a);
                             }});
        return *this;
    }

    template <class V>
    ClassBuilder& staticField(std::string name, V* variable) {
        using Traits = FieldTraits<V>;
        StaticInfo s;
        s.name = std::move(name);
        s.kind = Traits::kind();
        s.get = [variable]() { return Traits::read(*variable); };
        s.set = [variable](const Json& j) {
            FieldCheck c;
            Traits::check(j, c);
            if (!c.ok()) return false;
            Traits::assign(*variable, j, RefResolver::none());
            return true;
        };
        info_.statics.push_back(std::move(s));
        return *this;
    }

private:
    static bool withinRange(const Json& j, double lo, double hi) {
        if (j.is_number()) return j.get<double>() >= lo && j.get<double>() <= hi;
        if (j.is_array())
            for (auto& e : j)
                if (!withinRange(e, lo, hi)) return false;
        return true;
    }
    static std::string rangeBound(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, v == static_cast<long long>(v) ? "%.0f" : "%g", v);
        return buf;
    }
    static std::string joinWords(const std::vector<std::string>& words) {
        std::string s;
        for (auto& w : words) s += (s.empty() ? "\"" : ", \"") + w + "\"";
        return s;
    }
    ClassInfo& info_;
};

class Registry {
public:
    static Registry& instance();

    template <class T>
    ClassBuilder<T> add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] { return std::make_unique<T>(); };
        ClassInfo& ref = *info;
        insert(std::move(info));
        return ClassBuilder<T>(ref);
    }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    template <class T>
    const ClassInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<const ClassInfo*> all() const;
    // A class that owns a static field of that name ("money.moneyy").
    const StaticInfo* findStatic(std::string_view className, std::string_view field) const;

private:
    void insert(std::unique_ptr<ClassInfo> info);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::map<std::string, ClassInfo*, std::less<>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
};

// Calls operation `op` of the first behaviour or component of class `className` on `object`.
// Returns false with a message when the class or operation does not exist there.
bool callOperation(Object& object, std::string_view className, std::string_view op, const Json& arg,
                   std::string* error = nullptr);

}  // namespace engine
