/*
 * Runs coroutines as numbered runs owned by a behaviour and wakes them from a shared queue.
 * SequenceSet::start() resumes a run at once; each wait records the suspended frame as the run's
 * leaf and queues the owner's handle with the run id. resumeDue() later finds the run through
 * both, and advance() resumes the leaf, climbs through finished parents and frees the run when its
 * root is done.
 */
#include "engine/core/TimedSequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace engine {

TimedSequence& TimedSequence::operator=(TimedSequence&& o) noexcept {
    // Without this check, self-assignment would destroy the frame and keep its handle.
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

TimedSequence::~TimedSequence() {
    if (handle_) handle_.destroy();
}

bool TimedSequence::await_suspend(Handle parent) {
    SequenceRun* run = parent.promise().run;
    handle_.promise().run = run;
    handle_.promise().parent = parent;
    // Set before resuming; a wait deeper inside moves the leaf further in.
    if (run) run->leaf = handle_;
    handle_.resume();
    if (handle_.done()) {
        if (run) run->leaf = parent;
        return false;  // finished without waiting: the parent goes on at once
    }
    return true;
}

void SequenceSet::start(TimedSequence sequence) {
    // Takes the frame over, so the parameter's destructor won't destroy it.
    TimedSequence::Handle h = sequence.release();
    if (!h) return;
    auto run = std::make_unique<SequenceRun>();
    run->id = nextId_++;
    run->root = h;
    run->leaf = h;
    run->owner = &owner_;
    h.promise().run = run.get();
    SequenceRun& r = *run;
    runs_.push_back(std::move(run));
    advance(r);
}

// Ids are not reused within a set, so a stale queue entry finds no run and wakes nothing.
void SequenceSet::resume(uint64_t runId) {
    auto it = std::find_if(runs_.begin(), runs_.end(), [&](auto& r) { return r->id == runId; });
    if (it == runs_.end()) return;
    advance(**it);
}

void SequenceSet::advance(SequenceRun& run) {
    // Copied because a nested call may free the run.
    uint64_t id = run.id;
    ++resuming_;
    run.leaf.resume();
    // A finished nested step hands control back to the sequence that awaited it.
    while (!clearPending_ && run.leaf.done() && run.leaf != run.root) {
        TimedSequence::Handle parent = run.leaf.promise().parent;
        run.leaf = parent;
        parent.resume();
    }
    --resuming_;
    // Only the outermost advance() frees the frames, as the inner ones are still executing.
    if (clearPending_ && resuming_ == 0) {
        clearPending_ = false;
        destroyAll();
        return;
    }
    if (run.root.done()) {
        auto it = std::find_if(runs_.begin(), runs_.end(), [&](auto& r) { return r->id == id; });
        if (it != runs_.end()) {
            (*it)->root.destroy();
            runs_.erase(it);
        }
    }
}

void SequenceSet::clear() {
    if (resuming_ > 0) {
        clearPending_ = true;
        return;
    }
    destroyAll();
}

void SequenceSet::destroyAll() {
    // Moved out first, so destructors in the frames that call back here see an empty set.
    auto runs = std::move(runs_);
    runs_.clear();
    for (auto& r : runs) r->root.destroy();  // nested frames go with their parents
}

void SequenceScheduler::waitSeconds(SequenceRun& run, double now, uint64_t frame, double seconds) {
    if (!(seconds >= 0)) seconds = 0;  // negative and NaN waits last one frame
    // A 4 s wait begun at time 12.5 in frame 300 is due at 16.5, and not before frame 301.
    timed_.push({now + seconds, frame + 1, order_++, run.owner->handleId(), run.id});
}

void SequenceScheduler::waitFrame(SequenceRun& run, uint64_t frame) {
    frames_.push_back({0, frame + 1, order_++, run.owner->handleId(), run.id});
}

void SequenceScheduler::resumeEntry(const Entry& e) {
    auto* c = static_cast<Component*>(HandleTable::instance().resolve(e.owner));
    if (!c) return;  // the owner is gone, and its runs with it
    static_cast<Behaviour*>(c)->sequences_.resume(e.runId);
}

void SequenceScheduler::resumeDue(double now, uint64_t frame) {
    // A resumed sequence may wait again and push to frames_, so the loop runs over a swapped-out
    // list.
    framesSwap_.clear();
    framesSwap_.swap(frames_);
    for (auto& e : framesSwap_) {
        if (e.dueFrame <= frame)
            resumeEntry(e);
        else
            frames_.push_back(e);
    }
    while (!timed_.empty()) {
        const Entry& top = timed_.top();
        if (top.dueTime > now || top.dueFrame > frame) break;
        // Copied, since pop() ends the reference and the resumed run may push new entries.
        Entry e = top;
        timed_.pop();
        resumeEntry(e);
    }
}

// Drops the queue entries only; the suspended runs stay with their owners.
void SequenceScheduler::clear() {
    timed_ = {};
    frames_.clear();
}

void WaitSeconds::await_suspend(TimedSequence::Handle h) {
    SequenceRun* run = h.promise().run;
    if (!run) return;
    run->leaf = h;
    Runtime* rt = run->owner->runtime();
    if (!rt) return;  // not in a running scene: never resumed
    rt->sequences().waitSeconds(*run, rt->time().time, rt->time().frameCount, seconds);
}

void WaitNextFrame::await_suspend(TimedSequence::Handle h) {
    SequenceRun* run = h.promise().run;
    if (!run) return;
    // advance() resumes the leaf, so it must be the frame that is waiting, not the root.
    run->leaf = h;
    Runtime* rt = run->owner->runtime();
    if (!rt) return;
    rt->sequences().waitFrame(*run, rt->time().frameCount);
}

}  // namespace engine
