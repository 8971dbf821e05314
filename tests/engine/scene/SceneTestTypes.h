// Component classes registered only for the scene tests, so they depend on no other module:
// a probe behaviour with one field of every kind and a record of its hooks, and a body
// component whose class validates its radius.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"

namespace scene_test {

struct LookKind {
    static constexpr const char* kName = "testlook";
    static constexpr const char* kDescription = "test look name";
};

struct TemplateKind {
    static constexpr const char* kName = "template";
    static constexpr const char* kDescription = "template name";
};

class SceneBody : public engine::Component {
public:
    float radius = 1;
};

class SceneProbe : public engine::Behaviour {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    engine::Vec3 offset{};
    engine::Ref<engine::Object> target;
    engine::Ref<SceneBody> body;
    engine::AssetRef<LookKind> look;
    engine::AssetRef<TemplateKind> spawn;
    std::vector<engine::Ref<engine::Object>> list;

    // What the hooks saw.
    int awakes = 0;
    std::thread::id awakeThread;
    bool targetSetAtAwake = false;
    // The runtime's current scene as the latest update() of any probe saw it (kept when
    // the probe is gone).
    static inline engine::Scene* currentAtLastUpdate = nullptr;

    void awake() override;
    void update() override;
};

// Registers the classes and the "testlook" names "shiny" and "matte" (once per process).
void registerSceneTestTypes();

// The fixture content folder: build.json, scenes/, templates/.
std::string dataDir();

}  // namespace scene_test
