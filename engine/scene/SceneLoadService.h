// The runtime's side of asynchronous loads: owns the loader threads, polls them at the end
// of every frame and, once a scene is built, asks the runtime to switch to it at the end of
// that same frame. Only the load started last switches: starting another load (or a
// synchronous one through SceneLoader) replaces the ones under way, which stop early and
// report done without switching.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Service.h"
#include "engine/scene/AsyncSceneLoad.h"
#include "engine/scene/ContentProblems.h"

namespace engine {

class Runtime;
class Scene;

class SceneLoadService : public Service {
public:
    // What a loader thread runs: the built scene, or null with the problems.
    using Work = std::function<std::unique_ptr<Scene>(LoadProgress&, ContentProblems&)>;

    // The runtime's service, added on first use.
    static SceneLoadService& of(Runtime& runtime);

    explicit SceneLoadService(Runtime& runtime) : runtime_(runtime) {}
    // Stops and waits for the loader threads; unfinished scenes are dropped.
    ~SceneLoadService() override;

    std::shared_ptr<AsyncSceneLoad> start(int buildIndex, Work work);
    // Deterministic runs (headless, tests): a load started in a frame is waited for at the end
    // of that frame and switched in then, and its handle reads 0 until it is built, so the
    // same script gives the same frames whatever the machine's speed.
    void setDeterministic(bool on) { deterministic_ = on; }
    bool deterministic() const { return deterministic_; }
    // Replays: `onSwitch` hears the frame (Time::frameCount) at whose end a load asks to
    // switch; while `switchGate` is set, a built load waits for the gate's yes (a replay
    // switches in the frame the recorded run did), and is waited for then.
    void setOnSwitch(std::function<void(uint64_t frame)> f) { onSwitch_ = std::move(f); }
    void setSwitchGate(std::function<bool(uint64_t frame)> gate) { switchGate_ = std::move(gate); }
    // Every load under way stops and reports done without switching.
    void replaceAll();
    size_t running() const { return jobs_.size(); }

    void endFrame() override;

private:
    struct Job {
        std::shared_ptr<AsyncSceneLoad> load;
        std::thread worker;
    };
    void finish(Job& job);

    Runtime& runtime_;
    bool deterministic_ = false;
    std::vector<Job> jobs_;
    std::function<void(uint64_t)> onSwitch_;
    std::function<bool(uint64_t)> switchGate_;
};

}  // namespace engine
