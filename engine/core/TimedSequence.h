// Timed sequences: C++20 coroutines owned by a behaviour, waiting scaled game time or one
// frame between steps.
//
//   TimedSequence CanvasMoneyScript::PanelSleep() {
//       co_await wait(4.0f);        // 4 s of game time
//       Panel1->hide();
//   }
//   ... startSequence(PanelSleep());
//
// A started sequence runs at once up to its first wait. A wait never ends within the frame
// that began it. Starting one while another run is under way starts a second, independent
// run. A sequence ends after its last step, or when its owner is destroyed or its object
// stops being live; it is never resumed after that. Waiting sequences sit in one queue
// ordered by due time, so they cost nothing per frame until due. Awaiting another
// TimedSequence runs it as a nested step of the same run.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Behaviour;
struct SequenceRun;

class TimedSequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        SequenceRun* run = nullptr;
        Handle parent{};
        TimedSequence get_return_object() { return TimedSequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };

    TimedSequence() = default;
    explicit TimedSequence(Handle h) : handle_(h) {}
    TimedSequence(TimedSequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    TimedSequence& operator=(TimedSequence&& o) noexcept;
    ~TimedSequence();

    // Awaited from another sequence: runs inline as a child of the awaiting run.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent);
    void await_resume() noexcept {}

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_{};
};

// One running sequence: its outermost frame and the innermost one currently waiting.
struct SequenceRun {
    uint64_t id = 0;
    TimedSequence::Handle root{};
    TimedSequence::Handle leaf{};
    Behaviour* owner = nullptr;
};

// The runs a behaviour owns. Declared as the behaviour's last member so it goes first.
class SequenceSet {
public:
    explicit SequenceSet(Behaviour& owner) : owner_(owner) {}
    ~SequenceSet() { clear(); }
    SequenceSet(const SequenceSet&) = delete;
    SequenceSet& operator=(const SequenceSet&) = delete;

    void start(TimedSequence sequence);
    void resume(uint64_t runId);
    // Ends every run. Called from inside a run, the frames are freed when it suspends.
    void clear();
    size_t running() const { return runs_.size(); }

private:
    void advance(SequenceRun& run);
    void destroyAll();
    Behaviour& owner_;
    std::vector<std::unique_ptr<SequenceRun>> runs_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;
    bool clearPending_ = false;
};

// The runtime-wide queue of waiting sequences.
class SequenceScheduler {
public:
    void waitSeconds(SequenceRun& run, double now, uint64_t frame, double seconds);
    void waitFrame(SequenceRun& run, uint64_t frame);
    // Resumes every run whose wait is over at this time and frame.
    void resumeDue(double now, uint64_t frame);
    size_t waiting() const { return timed_.size() + frames_.size(); }
    void clear();

private:
    struct Entry {
        double dueTime;
        uint64_t dueFrame;
        uint64_t order;
        HandleId owner;
        uint64_t runId;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.dueTime != b.dueTime ? a.dueTime > b.dueTime : a.order > b.order;
        }
    };
    static void resumeEntry(const Entry& e);
    std::priority_queue<Entry, std::vector<Entry>, Later> timed_;
    std::vector<Entry> frames_;
    std::vector<Entry> framesSwap_;
    uint64_t order_ = 0;
};

// Awaitables handed out by Behaviour::wait and Behaviour::nextFrame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h);
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
