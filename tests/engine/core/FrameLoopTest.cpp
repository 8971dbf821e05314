// The frame loop: hook order, start timing, time scale, sequences and their lifetimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

// Drives a small scene one frame at a time and checks which hooks and sequences ran, and in what
// order. Recorder and RecordingService append to one shared journal, so calls made on behaviours
// and on services can be compared as a single list, while the other behaviours keep their own
// counts or logs. The journal outlives a test, so the tests that read it clear it first. Sequences
// are started from start() or through a begin() method, and then advance as the fixture runs
// frames.
std::vector<std::string> journal;

class Recorder : public Behaviour {
public:
    void awake() override { journal.push_back("awake"); }
    void start() override {
        journal.push_back("start");
        if (withSequence) startSequence(Step());
    }
    void fixedUpdate() override { journal.push_back("fixedUpdate"); }
    void update() override { journal.push_back("update"); }
    void lateUpdate() override { journal.push_back("lateUpdate"); }
    // Started from start() in frame 1, it is suspended at nextFrame() and resumes in frame 2,
    // after update and before lateUpdate.
    TimedSequence Step() {
        co_await nextFrame();
        journal.push_back("sequence");
    }
    bool withSequence = false;
};

class RecordingService : public Service {
public:
    void fixedStep(float) override { journal.push_back("physics"); }
    void endFrame() override { journal.push_back("endFrame"); }
};

class Waiter : public Behaviour {
public:
    // The count goes up after the wait, so a run that is ended early leaves finished unchanged.
    TimedSequence WaitThenCount(double seconds) {
        co_await wait(seconds);
        ++finished;
    }
    void begin(double seconds) { startSequence(WaitThenCount(seconds)); }
    int finished = 0;
};

class Nested : public Behaviour {
public:
    TimedSequence Inner() {
        co_await wait(0.5);
        log.push_back("inner");
    }
    // Awaiting Inner() holds this body until Inner's own wait is over, which fixes the order of
    // the three log entries.
    TimedSequence Outer() {
        log.push_back("outer begins");
        co_await Inner();
        log.push_back("outer ends");
    }
    void begin() { startSequence(Outer()); }
    std::vector<std::string> log;
};

}  // namespace

TEST(FrameLoop, HooksRunInTheFrameOrder) {
    journal.clear();
    SceneFixture f(0.02f);  // one fixed step per frame
    f.scene().services().emplace<RecordingService>();
    // awake has already run when addComponent returns, but start waits for the first frame, so
    // setting the flag here is early enough.
    f.create("a").addComponent<Recorder>().withSequence = true;
    f.frames(2);
    std::vector<std::string> expected = {
        "awake",                                                                         // created live
        "start",       "fixedUpdate", "physics", "update",   "lateUpdate", "endFrame",   // frame 1
        "fixedUpdate", "physics",     "update",  "sequence", "lateUpdate", "endFrame"};  // frame 2
    EXPECT_EQ(journal, expected);
}

// The loop stops calling the hooks a class leaves empty, and only those; a subclass of a
// class with a hook keeps it.
class LateOnly : public Behaviour {
public:
    void lateUpdate() override { ++lates; }
    int lates = 0;
};
// Overrides update alone and inherits lateUpdate, so both hooks must count as present.
class LateAndUpdate : public LateOnly {
public:
    void update() override { ++updates; }
    int updates = 0;
};
TEST(FrameLoop, HooksLeftEmptyAreNoLongerCalled) {
    SceneFixture f(0.02f);
    auto& late = f.create("late").addComponent<LateOnly>();
    auto& both = f.create("both").addComponent<LateAndUpdate>();
    f.frames(3);
    EXPECT_FALSE(late.hasUpdate());
    EXPECT_FALSE(late.hasFixedUpdate());
    EXPECT_TRUE(late.hasLateUpdate());
    EXPECT_EQ(late.lates, 3);
    EXPECT_TRUE(both.hasUpdate());
    EXPECT_FALSE(both.hasFixedUpdate());
    EXPECT_EQ(both.updates, 3);
    EXPECT_EQ(both.lates, 3);
}

TEST(FrameLoop, StartRunsOnTheFirstFrameAfterAnObjectIsShown) {
    journal.clear();
    SceneFixture f;
    Object& o = f.create("hidden");
    // Hidden before the component is added, so awake is held back as well as start.
    o.hide();
    auto& r = o.addComponent<Recorder>();
    f.frames(3);
    EXPECT_FALSE(r.started());
    EXPECT_TRUE(journal.empty());
    o.show();
    // show() calls awake at once, without a frame; start still waits for the next one.
    EXPECT_EQ(journal, std::vector<std::string>{"awake"});
    f.frames(1);
    EXPECT_TRUE(r.started());
    EXPECT_EQ(journal[1], "start");
    EXPECT_EQ(journal[2], "fixedUpdate");
}

TEST(FrameLoop, TimeScaleZeroFreezesWaitsAndFixedSteps) {
    journal.clear();
    SceneFixture f(0.02f);
    auto& w = f.create("w").addComponent<Waiter>();
    f.create("r").addComponent<Recorder>();
    f.frames(1);
    w.begin(0.1);
    f.runtime.setTimeScale(0);
    // Drops the entries of the unfrozen first frame, which would spoil the zero count of
    // fixedUpdate below.
    journal.clear();
    f.run(5.0);
    EXPECT_EQ(w.finished, 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fixedUpdate"), 0);
    EXPECT_GT(std::count(journal.begin(), journal.end(), "update"), 0);
    f.runtime.setTimeScale(1);
    // 0.12 s is six frames of 0.02 s, one more than the 0.1 s wait needs, so rounding cannot
    // decide the result.
    f.run(0.12);
    EXPECT_EQ(w.finished, 1);
}

TEST(FrameLoop, WaitEndsAfterItsSecondsOfGameTime) {
    SceneFixture f(0.1f);
    auto& w = f.create("w").addComponent<Waiter>();
    f.frames(1);
    w.begin(1.0);
    // Nine frames of 0.1 s make 0.9 s, just short of the wait; the tenth reaches 1.0 s.
    f.frames(9);
    EXPECT_EQ(w.finished, 0);
    f.frames(1);
    EXPECT_EQ(w.finished, 1);
}

TEST(FrameLoop, TwoRunsOfOneSequenceAreIndependent) {
    SceneFixture f(0.1f);
    auto& w = f.create("w").addComponent<Waiter>();
    f.frames(1);
    w.begin(1.0);
    f.frames(5);
    w.begin(1.0);
    EXPECT_EQ(w.runningSequences(), 2u);
    // The first run now has its full 1.0 s, the second 0.5 s.
    f.frames(5);
    EXPECT_EQ(w.finished, 1);
    f.frames(5);
    EXPECT_EQ(w.finished, 2);
    EXPECT_EQ(w.runningSequences(), 0u);
}

TEST(FrameLoop, SequenceEndsWhenItsObjectStopsBeingLiveOrIsDestroyed) {
    SceneFixture f(0.1f);
    Object& parent = f.create("parent");
    auto& hidden = f.create("child", &parent).addComponent<Waiter>();
    auto& destroyed = f.create("other").addComponent<Waiter>();
    // The plain reference dangles once the object is gone, so the check after the frame goes
    // through this Ref.
    Ref<Waiter> destroyedRef(&destroyed);
    f.frames(1);
    hidden.begin(0.5);
    destroyed.begin(0.5);
    parent.hide();  // an ancestor going inactive ends the child's runs
    f.scene().destroy(destroyed.object());
    f.frames(1);
    EXPECT_EQ(hidden.runningSequences(), 0u);
    EXPECT_FALSE(destroyedRef);
    parent.show();
    // One second is twice the wait: a run ended by hiding does not resume when the parent is shown
    // again.
    f.frames(10);
    EXPECT_EQ(hidden.finished, 0);
}

TEST(FrameLoop, DisablingTheBehaviourAloneKeepsItsSequences) {
    SceneFixture f(0.1f);
    auto& w = f.create("w").addComponent<Waiter>();
    f.frames(1);
    w.begin(0.3);
    w.setEnabled(false);
    // Four frames cover the 0.3 s wait with one to spare.
    f.frames(4);
    EXPECT_EQ(w.finished, 1);
}

TEST(FrameLoop, AwaitedSequenceRunsAsANestedStep) {
    SceneFixture f(0.1f);
    auto& n = f.create("n").addComponent<Nested>();
    f.frames(1);
    n.begin();
    // The body runs up to its first wait inside begin(), before any frame.
    EXPECT_EQ(n.log, std::vector<std::string>{"outer begins"});
    f.frames(6);
    EXPECT_EQ(n.log, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
    EXPECT_EQ(n.runningSequences(), 0u);
}
