// The handle of an asynchronous scene load. A loader thread reads, checks and builds the
// scene, reporting real progress from 0 up to 0.9; at the end of the first frame after it is
// built the runtime switches to it on the main thread, and the handle reports done. Poll it
// once per frame from the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/LoadProgress.h"

namespace engine {

class Scene;

class AsyncSceneLoad {
public:
    explicit AsyncSceneLoad(int buildIndex) : buildIndex_(buildIndex) {}
    ~AsyncSceneLoad();

    // 0..0.9 while loading, 0.9 once built and waiting for the switch, 1 once done.
    float progress() const;
    // The scene was switched in, or the load failed, or a later load replaced it.
    bool isDone() const { return replaced_.load() || state_.load(std::memory_order_acquire) >= State::Switched; }
    bool switched() const { return state_.load(std::memory_order_acquire) == State::Switched; }
    bool failed() const { return state_.load(std::memory_order_acquire) == State::Failed; }
    // Why it failed ("file: /json/pointer: message" lines); complete once done.
    std::vector<std::string> problems() const;
    // -1 for a scene file outside the build list.
    int buildIndex() const { return buildIndex_; }

private:
    friend class SceneLoadService;
    enum State : int { Loading, Built, Switched, Failed, Replaced };

    const int buildIndex_;
    bool hideProgress_ = false;  // deterministic runs: 0 until built
    LoadProgress progress_;
    std::atomic<int> state_{Loading};
    std::atomic<bool> replaced_{false};  // a later load took over
    mutable std::mutex mutex_;
    std::vector<std::string> problems_;
    std::unique_ptr<Scene> scene_;  // written by the loader thread before state_ leaves Loading
};

}  // namespace engine
