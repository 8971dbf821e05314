// How each kind of registered field is checked, assigned and read as JSON: numbers, flags,
// text, vectors, colours, references to objects and components (by path), assets (by name)
// and lists of any of these. Checking happens before anything is created, so a scene never
// half-loads; references and assets are handed to a RefChecker that knows the scene data.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// One failed check. The list in FieldCheck can hold several of these, since a failure does not
// stop the checking that follows.
struct Problem {
    std::string pointer;  // JSON pointer inside the file
    std::string message;
};

// Declared ahead because RefChecker takes a FieldCheck while FieldCheck holds a pointer to a
// RefChecker.
struct FieldCheck;

// Told about every reference and asset name a value holds, so it can check they exist.
class RefChecker {
public:
    virtual ~RefChecker() = default;
    virtual void object(const std::string& path, FieldCheck& c) = 0;
    // `matches` carries the type test for a component class, so an implementation can test
    // candidates without knowing that class; `wanted` is its registered name.
    virtual void component(const std::string& path, const std::function<bool(const Component&)>& matches,
                           const std::string& wanted, FieldCheck& c) = 0;
    virtual void asset(std::string_view kind, const std::string& name, FieldCheck& c) = 0;
};

// State passed through one check: where in the file it is, where failures go and who verifies
// references. A nested check, such as a list element, shares the same object, so its failures
// count against the whole value.
struct FieldCheck {
    std::string pointer;
    std::vector<Problem>* problems = nullptr;  // where failures go (own list when null)
    RefChecker* refs = nullptr;                // null: references are not checked
    std::vector<Problem> own;

    // Copies the pointer as it is at this moment, so a list check can move on to its next element
    // without altering failures already recorded.
    void fail(std::string message) {
        (problems ? *problems : own).push_back({pointer, std::move(message)});
        failed = true;
    }
    bool ok() const { return !failed; }
    // Set by fail() and not cleared by it or by any check here, so ok() speaks for everything
    // checked with this object so far.
    bool failed = false;
};

// Turns paths into objects when fields are assigned.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The base version finds nothing, so every reference assigned through it ends up empty.
    virtual Object* object(const std::string& path) const { return nullptr; }
    // A shared resolver for callers with no objects to offer. The static lives as long as the
    // program, so the returned reference can be kept.
    static const RefResolver& none() {
        static RefResolver r;
        return r;
    }
};

// A named asset of a kind ("clip", "material", "mesh"); the owning module resolves the name.
template <class Kind>
struct AssetRef {
    // `Kind` is a tag type that supplies kName and kDescription to the FieldTraits of this
    // reference. An empty name means no asset.
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

// Declared without a body, so registering a field of an unsupported type fails to compile. In each
// specialisation assign() relies on check() having passed for the same value. `Enable` lets a
// specialisation cover a whole family of types, as the component one does.
template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<int> {
    static const char* kind() { return "integer"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        // Whole numbers are compared as 64-bit values, so 2147483648 is reported as out of range
        // instead of wrapping to a negative int.
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                c.fail("integer out of 32-bit range");
            return;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // A float literal is accepted when it has no fraction: 4.0 passes, while 4.5 falls
            // through to the failure below.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 2147483647.0) return;
        }
        c.fail("expected an integer");
    }
    // Goes through double because check() lets both 4 and 4.0 pass. A double holds every 32-bit
    // integer exactly, so nothing is lost on the way.
    static void assign(int& f, const nlohmann::json& j, const RefResolver&) { f = static_cast<int>(j.get<double>()); }
    static nlohmann::json read(int f) { return f; }
};

namespace detail {
// Finite once stored as a float: 1e39 is a finite double but an infinite float.
inline bool finiteFloat(double d) { return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(); }
}  // namespace detail

template <>
struct FieldTraits<float> {
    static const char* kind() { return "number"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        if (!j.is_number()) return c.fail("expected a number");
        // The test is against float's range, not double's, because assign() narrows the value to
        // float.
        if (!detail::finiteFloat(j.get<double>())) c.fail("number is not finite");
    }
    static void assign(float& f, const nlohmann::json& j, const RefResolver&) { f = j.get<float>(); }
    // JSON numbers are stored as doubles, so the float is widened: 0.1f reads back as about
    // 0.100000001, not 0.1.
    static nlohmann::json read(float f) { return f; }
};

template <>
struct FieldTraits<bool> {
    static const char* kind() { return "boolean"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        if (!j.is_boolean()) c.fail("expected true or false");
    }
    static void assign(bool& f, const nlohmann::json& j, const RefResolver&) { f = j.get<bool>(); }
    static nlohmann::json read(bool f) { return f; }
};

template <>
struct FieldTraits<std::string> {
    static const char* kind() { return "string"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        if (!j.is_string()) c.fail("expected a string");
    }
    static void assign(std::string& f, const nlohmann::json& j, const RefResolver&) { f = j.get<std::string>(); }
    static nlohmann::json read(const std::string& f) { return f; }
};

namespace detail {
// Shared by the vector and colour checks. The length must match exactly, which is what lets their
// assign() index the array without testing it.
inline bool finiteNumbers(const nlohmann::json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (auto& e : j)
        if (!e.is_number() || !finiteFloat(e.get<double>())) return false;
    return true;
}
}  // namespace detail

template <>
struct FieldTraits<Vec3> {
    static const char* kind() { return "vector [x, y, z]"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        if (!detail::finiteNumbers(j, 3)) c.fail("expected [x, y, z] of finite numbers");
    }
    static void assign(Vec3& f, const nlohmann::json& j, const RefResolver&) {
        // Indexing a const JSON array past its end is undefined, so this must not run on a value
        // that check() refused.
        f = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    static nlohmann::json read(const Vec3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldTraits<Vec2> {
    static const char* kind() { return "vector [x, y]"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        if (!detail::finiteNumbers(j, 2)) c.fail("expected [x, y] of finite numbers");
    }
    static void assign(Vec2& f, const nlohmann::json& j, const RefResolver&) {
        f = {j[0].get<float>(), j[1].get<float>()};
    }
    // The braces build a JSON array. A braced pair turns into an object only when its elements are
    // themselves pairs that start with a string, which numbers are not.
    static nlohmann::json read(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldTraits<Color> {
    static const char* kind() { return "colour [r, g, b, a]"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        // Alpha may be left out, so both lengths are tried before failing.
        if (!detail::finiteNumbers(j, 4) && !detail::finiteNumbers(j, 3)) c.fail("expected [r, g, b, a] in 0..1");
    }
    static void assign(Color& f, const nlohmann::json& j, const RefResolver&) {
        // With three numbers alpha becomes 1: [1, 0.5, 0] is stored as (1, 0.5, 0, 1).
        f = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
    }
    static nlohmann::json read(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

template <>
struct FieldTraits<Ref<Object>> {
    static const char* kind() { return "object path"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        // Null is a valid value and means an empty reference.
        if (j.is_null()) return;
        if (!j.is_string()) return c.fail("expected an object path or null");
        // Without a RefChecker just the shape of the value is checked, and a path that leads
        // nowhere goes unreported.
        if (c.refs) c.refs->object(j.get<std::string>(), c);
    }
    static void assign(Ref<Object>& f, const nlohmann::json& j, const RefResolver& r) {
        // A path the resolver cannot find gives null, so the field ends up empty.
        f = j.is_string() ? r.object(j.get<std::string>()) : nullptr;
    }
    static nlohmann::json read(const Ref<Object>& f) {
        // Read through the handle, so a reference whose target has been destroyed is written as
        // null.
        Object* o = f.get();
        return o ? nlohmann::json(o->path()) : nlohmann::json(nullptr);
    }
};

std::string registeredNameOf(const std::type_info& type);

// A reference to the first component of type C on the object at a path.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* kind() { return "component path"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        if (j.is_null()) return;
        if (!j.is_string()) return c.fail("expected an object path or null");
        // The test is a dynamic_cast, so a component of a class derived from C also satisfies the
        // reference.
        if (c.refs)
            c.refs->component(
                j.get<std::string>(), [](const Component& p) { return dynamic_cast<const C*>(&p) != nullptr; },
                registeredNameOf(typeid(C)), c);
    }
    static void assign(Ref<C>& f, const nlohmann::json& j, const RefResolver& r) {
        // The field is left empty in three cases: the value is null, the path finds no object, or
        // the object has no component of type C.
        Object* o = j.is_string() ? r.object(j.get<std::string>()) : nullptr;
        f = o ? o->getComponent<C>() : nullptr;
    }
    static nlohmann::json read(const Ref<C>& f) {
        C* c = f.get();
        // Only the owning object's path is written. Assigning it again picks whichever component
        // getComponent finds there.
        return c ? nlohmann::json(c->object().path()) : nlohmann::json(nullptr);
    }
};

template <class Kind>
struct FieldTraits<AssetRef<Kind>> {
    static const char* kind() { return Kind::kDescription; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        // Null and "" both mean no asset and are accepted here, before the RefChecker could look
        // for an asset without a name.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
        if (!j.is_string()) return c.fail(std::string("expected the name of a ") + Kind::kName);
        if (c.refs) c.refs->asset(Kind::kName, j.get<std::string>(), c);
    }
    static void assign(AssetRef<Kind>& f, const nlohmann::json& j, const RefResolver&) {
        f.name = j.is_string() ? j.get<std::string>() : std::string();
    }
    static nlohmann::json read(const AssetRef<Kind>& f) {
        // Both spellings of no asset come back as null, so "" does not survive a read.
        return f.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(f.name);
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static std::string kindText() { return std::string("list of ") + FieldTraits<E>::kind(); }
    static const char* kind() {
        // The text is built once per element type and kept in a static, since the returned pointer
        // must outlive the call. Nested lists compose: a list of lists of int gives "list of list
        // of integer".
        static const std::string k = kindText();
        return k.c_str();
    }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        if (!j.is_array()) return c.fail(std::string("expected a ") + kind());
        // The pointer is extended for each element so that failures name it: with base "/points",
        // a bad second element is reported at "/points/1".
        std::string base = c.pointer;
        for (size_t i = 0; i < j.size(); ++i) {
            c.pointer = base + "/" + std::to_string(i);
            FieldTraits<E>::check(j[i], c);
        }
        // Put back so that a later failure on the same FieldCheck is not blamed on the last
        // element.
        c.pointer = base;
    }
    static void assign(std::vector<E>& f, const nlohmann::json& j, const RefResolver& r) {
        // Emptied first so that resize() builds fresh default elements rather than keeping old
        // ones.
        f.clear();
        f.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<E>::assign(f[i], j[i], r);
    }
    static nlohmann::json read(const std::vector<E>& f) {
        // Starts as an array so that an empty list is written as [] and not as null.
        nlohmann::json a = nlohmann::json::array();
        for (auto& e : f) a.push_back(FieldTraits<E>::read(e));
        return a;
    }
};

// Arguments of operations called by widgets, messages and the console.
enum class ArgKind { None, Int, Float, Bool, String };

// Converts a JSON argument to the parameter type without ever reporting an error; unsuitable
// values fall back to a default. argFits() is the stricter test to use when a bad argument should
// be refused.
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const nlohmann::json& j) {
        if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
        if (!j.is_number()) return 0;
        double d = j.get<double>();
        // NaN would slip past both comparisons below and reach the cast, where converting it to
        // int is undefined.
        if (!std::isfinite(d)) return 0;
        // Large values saturate instead of overflowing: 1e12 gives 2147483647. In range, the cast
        // drops the fraction, so 2.9 gives 2 and -2.9 gives -2.
        if (d > 2147483647.0) return 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
        // cannot be spelled as one negated int literal.
        if (d < -2147483648.0) return -2147483647 - 1;
        return static_cast<int>(d);
    }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float from(const nlohmann::json& j) { return j.is_number() ? j.get<float>() : 0.0f; }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool from(const nlohmann::json& j) {
        if (j.is_boolean()) return j.get<bool>();
        // Any non-zero number counts as true, so 0.5 is true and 0 is false.
        if (j.is_number()) return j.get<double>() != 0;
        return false;
    }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    // Other values are passed as their JSON text: 5 becomes "5" and null becomes "null".
    static std::string from(const nlohmann::json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }
};

// Whether a JSON value can be passed to an operation taking `kind`.
inline bool argFits(ArgKind kind, const nlohmann::json& j) {
    switch (kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Int:
            // Booleans fit because ArgTraits<int> turns them into 1 and 0; a float parameter has
            // no such rule and refuses them below.
            return (j.is_number() && std::isfinite(j.get<double>())) || j.is_boolean();
        case ArgKind::Float:
            return j.is_number() && std::isfinite(j.get<double>());
        case ArgKind::Bool:
            return j.is_boolean() || j.is_number();
        case ArgKind::String:
            // Everything fits, since ArgTraits<std::string> can write any value out as text.
            return true;
    }
    // Reached only for a value outside the enumerators, as each of them returns above.
    return false;
}

}  // namespace engine
