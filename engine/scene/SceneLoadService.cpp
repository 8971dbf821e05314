/*
 * Runs each load on its own thread and hands the result back to the main thread. The worker fills
 * in the scene and problems, then stores the state as its last act; endFrame() watches that state
 * and lets finish() join the thread and request the switch, print the problems or drop the scene.
 * The worker never touches `replaced_` or the job list, while the cancel flag, the state and the
 * progress cross threads.
 */
#include "engine/scene/SceneLoadService.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

SceneLoadService& SceneLoadService::of(Runtime& runtime) {
    if (auto* s = runtime.service<SceneLoadService>()) return *s;
    return runtime.services().emplace<SceneLoadService>(runtime);
}

SceneLoadService::~SceneLoadService() {
    // Cancels every load before waiting for the first, so the threads wind down side by side.
    replaceAll();
    for (auto& job : jobs_) {
        if (job.worker.joinable()) job.worker.join();
        // Dropped here, on the main thread, which alone may release object handles.
        job.load->scene_.reset();
    }
}

std::shared_ptr<AsyncSceneLoad> SceneLoadService::start(int buildIndex, Work work) {
    replaceAll();
    auto load = std::make_shared<AsyncSceneLoad>(buildIndex);
    // Copied when the load starts, so a later setDeterministic() does not reach this handle.
    load->hideProgress_ = deterministic_;
    AsyncSceneLoad* raw = load.get();  // the job keeps it alive until the thread is joined
    std::thread worker([raw, work = std::move(work)] {
        ContentProblems problems;
        std::unique_ptr<Scene> scene;
        // An exception leaving a thread's function would end the program, so it becomes a problem
        // line and the load fails.
        try {
            scene = work(raw->progress_, problems);
        } catch (const std::exception& e) {
            problems.add("scene loader", "", e.what());
        }
        {
            std::lock_guard lock(raw->mutex_);
            raw->problems_ = problems.lines();
            raw->scene_ = std::move(scene);
        }
        // Last: the main thread joins once it sees this.
        raw->state_.store(raw->scene_ && problems.empty() ? AsyncSceneLoad::Built : AsyncSceneLoad::Failed,
                          std::memory_order_release);
    });
    jobs_.push_back({load, std::move(worker)});
    return load;
}

void SceneLoadService::replaceAll() {
    for (auto& job : jobs_) {
        job.load->progress_.cancelled.store(true, std::memory_order_relaxed);
        int s = job.load->state_.load(std::memory_order_acquire);
        // A load that has already failed is not marked, so finish() still prints its problems.
        if (s == AsyncSceneLoad::Loading || s == AsyncSceneLoad::Built) job.load->replaced_ = true;
    }
}

void SceneLoadService::finish(Job& job) {
    if (job.worker.joinable()) job.worker.join();
    AsyncSceneLoad& load = *job.load;
    std::unique_ptr<Scene> scene = std::move(load.scene_);
    // Tested before the failure, so a load that was replaced part way prints nothing.
    if (load.replaced_) {
        load.state_.store(AsyncSceneLoad::Replaced, std::memory_order_release);
        return;  // `scene` is dropped here, on the main thread
    }
    if (load.state_.load(std::memory_order_acquire) == AsyncSceneLoad::Failed) {
        std::string what = load.buildIndex() >= 0 ? "scene " + std::to_string(load.buildIndex()) : std::string("scene");
        std::fprintf(stderr, "drivetown: %s did not load:\n", what.c_str());
        for (auto& line : load.problems()) std::fprintf(stderr, "  %s\n", line.c_str());
        return;
    }
    // Switched at the end of this frame; the shared holder keeps the request copyable.
    auto held = std::make_shared<std::unique_ptr<Scene>>(std::move(scene));
    std::shared_ptr<AsyncSceneLoad> handle = job.load;
    if (onSwitch_) onSwitch_(runtime_.time().frameCount);
    runtime_.requestScene([held, handle]() -> std::unique_ptr<Scene> {
        // Set when the runtime calls the request, not when the switch is asked for.
        handle->state_.store(AsyncSceneLoad::Switched, std::memory_order_release);
        return std::move(*held);
    });
}

void SceneLoadService::endFrame() {
    for (size_t i = 0; i < jobs_.size();) {
        // Replaced loads skip the gate; otherwise a gate that keeps saying no would hold them here
        // for good.
        if (switchGate_ && !jobs_[i].load->replaced_) {
            if (!switchGate_(runtime_.time().frameCount)) {
                ++i;
                continue;
            }
            if (jobs_[i].worker.joinable()) jobs_[i].worker.join();
        }
        if (deterministic_ && jobs_[i].worker.joinable()) {
            jobs_[i].worker.join();  // finish() joins only joinable workers
        }
        if (jobs_[i].load->state_.load(std::memory_order_acquire) == AsyncSceneLoad::Loading) {
            ++i;
            continue;
        }
        finish(jobs_[i]);
        jobs_.erase(jobs_.begin() + static_cast<long>(i));
    }
}

}  // namespace engine
