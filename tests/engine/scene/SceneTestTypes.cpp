/*
 * Records what the engine does to a component, so tests can look at it afterwards, and makes both
 * component classes loadable from JSON. Registration ties field names to members and must come
 * before a scene naming these types is loaded; the hooks then store what they saw in the probe.
 */
#include "tests/engine/scene/SceneTestTypes.h"

#include <filesystem>
#include <mutex>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AssetCatalog.h"

namespace scene_test {

void SceneProbe::awake() {
    ++awakes;
    awakeThread = std::this_thread::get_id();
    // Noted during the hook because a reference resolved later would look the same once the test
    // reads it.
    targetSetAtAwake = static_cast<bool>(target);
}

void SceneProbe::update() { currentAtLastUpdate = runtime() ? runtime()->scene() : nullptr; }

void registerSceneTestTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& r = engine::Registry::instance();
        r.add<SceneBody>("SceneBody")
            .field("radius", &SceneBody::radius)
            .validate([](const engine::Json& j, engine::FieldCheck& c) {
                // A body without a radius passes and keeps the class's default of 1; zero passes
                // too.
                auto it = j.find("radius");
                if (it != j.end() && it->get<double>() < 0) {
                    c.pointer += "/radius";
                    c.fail("radius must not be negative");
                }
            });
        r.add<SceneProbe>("SceneProbe")
            .field("count", &SceneProbe::count)
            .field("speed", &SceneProbe::speed)
            .field("flag", &SceneProbe::flag)
            .field("label", &SceneProbe::label)
            .field("offset", &SceneProbe::offset)
            .field("target", &SceneProbe::target)
            .field("body", &SceneProbe::body)
            .field("look", &SceneProbe::look)
            .field("spawn", &SceneProbe::spawn)
            .field("list", &SceneProbe::list)
            .readOnly("awakes", &SceneProbe::awakes);
        engine::AssetCatalog::instance().add("testlook", std::vector<std::string>{"shiny", "matte"});
    });
}

std::string dataDir() { return DRIVETOWN_SCENE_TEST_DATA; }

}  // namespace scene_test
