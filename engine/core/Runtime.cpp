/*
 * Drives a scene through time: frame() advances the clock, reads input, runs the behaviours and
 * services phase by phase, and leaves destroys, callbacks and scene switches to endFrame(). Within
 * each phase the scene's behaviours come first, then its services, then the runtime-wide ones,
 * which run even without a scene. requestScene() only stores a factory, so a switch asked for in
 * mid-frame waits until the phases that use the old scene are over.
 */
#include "engine/core/Runtime.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Behaviour.h"

namespace engine {

Runtime::Runtime() = default;

Runtime::~Runtime() {
    // The scene is stopped and freed while the sequences and services still exist, so its teardown
    // can use them.
    if (scene_) scene_->stop();
    scene_.reset();
    sequences_.clear();
    services_.clear();
}

void Runtime::setScene(std::unique_ptr<Scene> scene) {
    if (scene_) scene_->stop();
    scene_.reset();
    input_.releaseAll();
    // A null scene just clears the current one, as restart() does.
    if (!scene) return;
    scene_ = std::move(scene);
    // Set before start(), so starting code already sees the new scene's start time.
    time_.sceneStartTime = time_.time;
    scene_->start(*this);
#if defined(__GLIBC__)
    // Building a scene (its navmesh above all) leaves scratch memory freed but held by the
    // allocator; give it back rather than keep it for the whole of play.
    malloc_trim(0);
#endif
    if (events_.listening()) events_.emit({{"event", "scene"}, {"index", scene_->buildIndex()}});
}

void Runtime::restart(uint32_t seed) {
    // Comes before the resets below, so the old scene stops with its own clock still in place.
    setScene(nullptr);
    time_ = Time{};
    accumulator_ = 0;
    quitRequested_ = false;
    pendingScene_ = nullptr;
    // Waiting callbacks are dropped, not run.
    endOfFrame_.clear();
    sequences_.clear();
    events_.setSink(nullptr);
    random_.seed(seed);
}

void Runtime::requestScene(std::function<std::unique_ptr<Scene>()> make) { pendingScene_ = std::move(make); }

void Runtime::frame(float realSeconds) {
    // Written as a negation so that NaN becomes 0 as well as negative values.
    if (!(realSeconds >= 0)) realSeconds = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = realSeconds;
    time_.unscaledTime += realSeconds;
    time_.deltaTime = realSeconds * time_.timeScale;
    time_.time += time_.deltaTime;

    // 1. input
    input_.beginFrame();
    if (frontEnd_) frontEnd_->readInput(*this);

    Scene* scene = scene_.get();
    if (scene) {
        // 2. start, for behaviours that are live and enabled and have not started.
        const auto& list = scene->behaviours();
        // The size is read again on each pass, so a behaviour appended by a start() is started in
        // this frame too.
        for (size_t i = 0; i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (!b->started() && b->isActiveAndEnabled() && !b->object().destroyPending()) b->runStart();
        }
        // 3. fixed steps
        runFixedSteps();
        // 4. update
        for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (b->hasUpdate() && b->started() && b->isActiveAndEnabled()) b->update();
        }
        scene->services().forEach([&](Service& s) { s.update(time_.deltaTime); });
    }
    services_.forEach([&](Service& s) { s.update(time_.deltaTime); });

    // 5. sequences
    sequences_.resumeDue(time_.time, time_.frameCount);

    // 6. late update
    if (scene) {
        const auto& list = scene->behaviours();
        for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (b->hasLateUpdate() && b->started() && b->isActiveAndEnabled()) b->lateUpdate();
        }
        scene->services().forEach([&](Service& s) { s.lateUpdate(time_.deltaTime); });
    }
    services_.forEach([&](Service& s) { s.lateUpdate(time_.deltaTime); });

    // 7. end of frame
    endFrame();

    // 8. render
    if (frontEnd_) frontEnd_->render(*this);
}

void Runtime::runFixedSteps() {
    Scene* scene = scene_.get();
    accumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // A tiny tolerance keeps 0.1 s of frames from losing a step to rounding.
    while (scene && accumulator_ >= step - 1e-9 && step > 0) {
        // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 is carried into the next
        // frame.
        accumulator_ -= step;
        inFixedStep_ = true;
        const auto& list = scene->behaviours();
        for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (b->hasFixedUpdate() && b->started() && b->isActiveAndEnabled()) b->fixedUpdate();
        }
        scene->services().forEach([&](Service& s) { s.fixedStep(static_cast<float>(step)); });
        inFixedStep_ = false;
    }
    // Time spent without a scene is discarded, so the next scene does not begin with a backlog of
    // steps.
    if (!scene) accumulator_ = 0;
}

void Runtime::endFrame() {
    if (scene_) scene_->flushDestroyed();
    // Moved out first, so a callback that calls atEndOfFrame() adds to the next frame's list and
    // not to the one being walked.
    auto callbacks = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& f : callbacks) f();
    if (scene_) scene_->services().forEach([](Service& s) { s.endFrame(); });
    services_.forEach([](Service& s) { s.endFrame(); });
    input_.endFrame();
    if (pendingScene_) {
        auto make = std::move(pendingScene_);
        // Cleared before make() runs, so a request made while the new scene is built or started
        // survives until the next end of frame.
        pendingScene_ = nullptr;
        if (auto next = make()) setScene(std::move(next));
    }
}

void Runtime::pause() {
    if (scene_) scene_->services().forEach([](Service& s) { s.pause(); });
    services_.forEach([](Service& s) { s.pause(); });
}

void Runtime::requestQuit() {
    // Repeated requests emit no second event, as the flag is already set.
    if (!quitRequested_ && events_.listening()) events_.emit({{"event", "quit"}});
    quitRequested_ = true;
}

void Runtime::quit() {
    if (scene_) scene_->services().forEach([](Service& s) { s.quit(); });
    services_.forEach([](Service& s) { s.quit(); });
}

}  // namespace engine
