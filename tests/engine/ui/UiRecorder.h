// A behaviour whose operations record what widgets call them with.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace ui_test {

struct UiRecorder : engine::Behaviour {
    // Calls in the order they came, as operation name and argument; an operation without a
    // parameter records null. The list is not cleared between steps, so tests count the running
    // total.
    std::vector<std::pair<std::string, engine::Json>> calls;

    void hit() { calls.push_back({"hit", nullptr}); }
    void setInt(int v) { calls.push_back({"setInt", v}); }
    void setFloat(float v) { calls.push_back({"setFloat", v}); }
    void setFlag(bool v) { calls.push_back({"setFlag", v}); }
    void setText(std::string v) { calls.push_back({"setText", v}); }

    // The registry is shared by the whole process and several tests ask for this class, so it is
    // added just once. Bindings find the class and its operations by the names given here.
    static void registerOnce() {
        static std::once_flag once;
        std::call_once(once, [] {
            engine::Registry::instance()
                .add<UiRecorder>("UiRecorder")
                .op("hit", &UiRecorder::hit)
                .op("setInt", &UiRecorder::setInt)
                .op("setFloat", &UiRecorder::setFloat)
                .op("setFlag", &UiRecorder::setFlag)
                .op("setText", &UiRecorder::setText);
        });
    }
};

// Scene data paths resolved in a running scene, as the loader does.
struct SceneResolver : engine::RefResolver {
    explicit SceneResolver(engine::Scene& s) : scene(s) {}
    engine::Object* object(const std::string& path) const override { return scene.findPath(path); }
    engine::Scene& scene;
};

// Sets a registered field from JSON, as scene data and the console's `set` do.
inline void assignField(engine::Component& c, const char* field, const engine::Json& value,
                        const engine::RefResolver& r = engine::RefResolver::none()) {
    // A failed ASSERT leaves this function but not the calling test, which goes on with the field
    // unassigned.
    const engine::FieldInfo* f = c.classInfo()->field(field);
    ASSERT_NE(f, nullptr) << field;
    engine::FieldCheck check;
    // No reference checker is set, so a path to an object that does not exist, such as "/Gone",
    // passes here.
    f->check(value, check);
    ASSERT_TRUE(check.ok()) << field << ": " << check.own.front().message;
    f->assign(c, value, r);
}

inline engine::Json binding(const char* target, const char* op, engine::Json argument = nullptr) {
    engine::Json b = {{"target", target}, {"behaviour", "UiRecorder"}, {"operation", op}};
    // Without a fixed argument the key is left out, and the widget's own value is passed instead.
    // The result is a list of one binding; take element [0] to combine several.
    if (!argument.is_null()) b["argument"] = argument;
    return engine::Json::array({b});
}

}  // namespace ui_test
