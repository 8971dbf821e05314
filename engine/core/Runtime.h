// The runtime: owns the current scene, game time, player input, the event channel, the
// sequence queue and the runtime-wide services, and runs the frame in this order:
//
//   1. input is read (the front end's hook);
//   2. start() for every live, enabled behaviour not yet started;
//   3. fixed steps while the accumulated scaled time allows: fixedUpdate(), then the
//      services' fixedStep (physics steps and raises trigger and collision events);
//   4. update(), then the services' update;
//   5. timed sequences whose wait is over are resumed;
//   6. lateUpdate(), then the services' lateUpdate;
//   7. end of frame: deferred destroys, end-of-frame callbacks (kit registrations), the
//      services' endFrame (one commit of changed preferences), then a requested scene switch;
//   8. render (the front end's hook; windowed only).
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/TimedSequence.h"
#include "engine/input/Input.h"

namespace engine {

// Hooks a front end (window or headless) plugs into the frame.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual void readInput(class Runtime&) {}
    virtual void render(class Runtime&) {}
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Runs one frame of `realSeconds` (scaled by the time scale for game time).
    void frame(float realSeconds);

    const Time& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    float timeScale() const { return time_.timeScale; }
    void setFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds > 0 ? seconds : 0.02f; }
    bool inFixedStep() const { return inFixedStep_; }

    Scene* scene() const { return scene_.get(); }
    // Replaces the current scene now (between frames): the old one's behaviours are
    // destroyed and their sequences end; the new one starts running.
    void setScene(std::unique_ptr<Scene> scene);
    // Replaces the scene at the end of the current frame with what `make` returns
    // (nothing happens when it returns null). A later request replaces an earlier one.
    void requestScene(std::function<std::unique_ptr<Scene>()> make);
    bool sceneRequested() const { return static_cast<bool>(pendingScene_); }

    // Runs `f` at the end of this frame (or the next, when called during the end of frame).
    void atEndOfFrame(std::function<void()> f) { endOfFrame_.push_back(std::move(f)); }

    // The one source of randomness for behaviours and kits, so seeded runs repeat exactly.
    std::mt19937& random() { return random_; }
    void setSeed(uint32_t seed) { random_.seed(seed); }

    // Back to where a new runtime starts, keeping its services: the scene stopped and
    // dropped, game time at zero, nothing held, requested or waiting, the random source seeded
    // with `seed`, no event sink. A harness that runs many independent sessions on one runtime
    // calls it between them, so each session behaves as if the program had just started.
    void restart(uint32_t seed);
    // A uniform value in [lo, hi).
    float randomRange(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

    Input& input() { return input_; }
    Events& events() { return events_; }
    SequenceScheduler& sequences() { return sequences_; }
    ServiceSet& services() { return services_; }
    template <class T>
    T* service() const {
        return services_.find<T>();
    }

    void setFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
    // A behaviour asks the application to close (a Quit button); the front end decides when.
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }

    // The application lost focus or quits: services commit what they hold.
    void pause();
    void quit();

private:
    void runFixedSteps();
    void endFrame();

    Time time_;
    double accumulator_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
    Input input_;
    Events events_;
    std::mt19937 random_{12345};
    FrontEnd* frontEnd_ = nullptr;
    std::function<std::unique_ptr<Scene>()> pendingScene_;
    std::vector<std::function<void()>> endOfFrame_;
    ServiceSet services_;
    SequenceScheduler sequences_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace engine
