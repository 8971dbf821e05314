// A behaviour: a component of game or kit rules with public fields and operations listed in
// the registry, and any of these hooks, all called by the frame loop on the main thread:
//
//   awake()            once, the first time its object is live in a running scene;
//   start()            once, on its first frame: just before its first update while it is
//                      live and enabled (so also the frame after a hidden object is shown);
//   fixedUpdate()      every physics step, before the world steps (time().fixedDeltaTime);
//   update()           every frame while live and enabled;
//   lateUpdate()       every frame after all updates and resumed sequences;
//   onTriggerEnter/Exit(other), onCollisionEnter(other)
//                      after a physics step, told the other collider.
//
// A behaviour's timed sequences end when it is destroyed or its object stops being live.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/TimedSequence.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    virtual void awake() {}
    virtual void start() {}
    // The empty defaults note that the class has no such hook, so the frame loop, which
    // walks every behaviour of the scene, stops calling it. An override therefore never
    // calls these base versions: doing so would switch its own hook off.
    virtual void fixedUpdate() { missing_ |= kNoFixedUpdate; }
    virtual void update() { missing_ |= kNoUpdate; }
    virtual void lateUpdate() { missing_ |= kNoLateUpdate; }
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(Collider& other) {}

    bool started() const { return started_; }
    // False once the hook is known to do nothing.
    bool hasFixedUpdate() const { return !(missing_ & kNoFixedUpdate); }
    bool hasUpdate() const { return !(missing_ & kNoUpdate); }
    bool hasLateUpdate() const { return !(missing_ & kNoLateUpdate); }
    size_t runningSequences() const { return sequences_.running(); }

    // Engine side of the lifecycle; the frame loop calls these.
    void runStart();

protected:
    const Time& time() const;
    // Awaitables for timed sequences (scaled game time, or one frame).
    WaitSeconds wait(double seconds) const { return WaitSeconds{seconds}; }
    WaitNextFrame nextFrame() const { return {}; }
    void startSequence(TimedSequence sequence) { sequences_.start(std::move(sequence)); }
    void stopAllSequences() { sequences_.clear(); }

    void onActivate() override;
    void onDeactivate() override;

private:
    friend class SequenceSet;
    friend class SequenceScheduler;
    friend struct WaitSeconds;
    friend struct WaitNextFrame;
    static constexpr unsigned char kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
    bool awoken_ = false;
    bool started_ = false;
    unsigned char missing_ = 0;
    SequenceSet sequences_{*this};  // last member: ends the runs before the rest goes
};

}  // namespace engine
