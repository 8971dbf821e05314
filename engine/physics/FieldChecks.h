// Whole-component checks for the physics components' scene data: sizes Bullet cannot take
// are content errors, reported at load with the field's JSON pointer.
#pragma once

#include <cmath>
#include <string>

#include "engine/core/FieldTraits.h"

namespace engine::field_checks {

// Fails `c` at /key unless the number there (when given) passes `ok`.
template <class Ok>
void number(const nlohmann::json& component, const char* key, FieldCheck& c, Ok ok, const char* expected) {
    auto it = component.find(key);
    if (it == component.end() || !it->is_number()) return;
    double v = it->get<double>();
    if (ok(v)) return;
    std::string saved = c.pointer;
    c.pointer += std::string("/") + key;
    c.fail(std::string(key) + " must be " + expected);
    c.pointer = saved;
}

inline void positive(const nlohmann::json& component, const char* key, FieldCheck& c) {
    number(
        component, key, c, [](double v) { return std::isfinite(v) && v > 0; }, "greater than 0");
}

inline void nonNegative(const nlohmann::json& component, const char* key, FieldCheck& c) {
    number(
        component, key, c, [](double v) { return std::isfinite(v) && v >= 0; }, "0 or more");
}

// Every component of the [x, y, z] at /key (when given) greater than 0.
inline void positiveVector(const nlohmann::json& component, const char* key, FieldCheck& c) {
    auto it = component.find(key);
    if (it == component.end() || !it->is_array() || it->size() != 3) return;
    for (auto& e : *it)
        if (e.is_number() && !(e.get<double>() > 0)) {
            std::string saved = c.pointer;
            c.pointer += std::string("/") + key;
            c.fail(std::string(key) + " must be greater than 0 on every axis");
            c.pointer = saved;
            return;
        }
}

}  // namespace engine::field_checks
