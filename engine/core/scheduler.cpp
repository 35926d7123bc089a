#include "engine/core/scheduler.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/component.h"
#include "engine/core/contract.h"
#include "engine/core/current_run.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
Scheduler* currentScheduler = nullptr;
// Waits end when their moment is reached to within this margin, so that 30 frames of 1/60 s
// count as the half second they are meant to be.
constexpr double timeTolerance = 1e-5;

// A sequence or timer of a component being destroyed would outlive it: refused, as misuse.
bool refusedForRetiring(const Component& owner, std::string_view call) {
    if (!owner.beingDestroyed()) return false;
    misuse(std::string(owner.typeName()) + "." + std::string(call) + " on " + owner.gameObject().name() +
           " refused: the component is being destroyed");
    return true;
}
}  // namespace

Scheduler::Scheduler() {
    runs_.reserve(64);
}

Scheduler::~Scheduler() {
    for (Run& run : runs_)
        if (run.handle) run.handle.destroy();
    if (currentScheduler == this) currentScheduler = nullptr;
}

Scheduler& Scheduler::current() { return currentOf(currentScheduler, "Scheduler::current()"); }
void Scheduler::setCurrent(Scheduler* scheduler) { currentScheduler = scheduler; }

void Wait::await_suspend(Sequence::Handle handle) const { Scheduler::current().suspend(handle.promise().slot, *this); }

bool SequenceHandle::running() const { return generation_ != 0 && Scheduler::current().running(slot_, generation_); }
void SequenceHandle::stop() {
    if (generation_ != 0) Scheduler::current().stop(slot_, generation_);
}

SequenceHandle Scheduler::start(Component& owner, Sequence sequence) {
    if (refusedForRetiring(owner, "startSequence")) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(runs_.size());
        runs_.emplace_back();
    }
    Run& run = runs_[slot];
    run.handle = sequence.release();
    run.handle.promise().slot = slot;
    run.owner = &owner;
    run.kind = WaitKind::None;
    run.stopped = false;
    ++running_;
    owner.sequenceStarted();
    std::uint32_t generation = run.generation;
    resume(slot);
    return SequenceHandle(slot, generation);
}

bool Scheduler::running(std::uint32_t slot, std::uint32_t generation) const {
    return slot < runs_.size() && runs_[slot].generation == generation && runs_[slot].handle && !runs_[slot].stopped;
}

void Scheduler::stop(std::uint32_t slot, std::uint32_t generation) {
    if (!running(slot, generation)) return;
    Run& run = runs_[slot];
    run.stopped = true;
    // A run stopped from inside its own step ends when that step suspends.
    if (!run.resuming) finish(slot);
}

void Scheduler::stopAll(const Component& owner) {
    if (owner.sequenceCount() == 0) return;
    for (std::uint32_t slot = 0; slot < runs_.size(); ++slot) {
        Run& run = runs_[slot];
        if (run.handle && run.owner == &owner && !run.stopped) stop(slot, run.generation);
    }
}

void Scheduler::suspend(std::uint32_t slot, Wait wait) {
    Run& run = runs_[slot];
    run.kind = wait.kind;
    run.waitSerial = ++lastWaitSerial_;
    run.frame = Time::frameCount();
    switch (wait.kind) {
        case WaitKind::GameSeconds:
            gameSeconds_.push_back({Time::timePrecise() + wait.seconds, run.waitSerial, slot, run.generation});
            std::push_heap(gameSeconds_.begin(), gameSeconds_.end(), Later{});
            break;
        case WaitKind::RealSeconds:
            realSeconds_.push_back({Time::realtimePrecise() + wait.seconds, run.waitSerial, slot, run.generation});
            std::push_heap(realSeconds_.begin(), realSeconds_.end(), Later{});
            break;
        case WaitKind::EndOfFrame: endOfFrame_.push_back({slot, run.generation}); break;
        case WaitKind::NextFrame: nextFrame_.push_back({slot, run.generation}); break;
        case WaitKind::None: break;
    }
}

bool Scheduler::holds(const Queued& q) const {
    const Run& run = runs_[q.slot];
    return run.generation == q.generation && run.handle && !run.stopped;
}

bool Scheduler::holds(const Timed& t) const {
    const Run& run = runs_[t.slot];
    return run.waitSerial == t.serial && run.generation == t.generation && run.handle && !run.stopped;
}

void Scheduler::resume(std::uint32_t slot) {
    Run& run = runs_[slot];
    run.kind = WaitKind::None;
    run.waitSerial = 0;
    run.resuming = true;
    ++resumeDepth_;
    run.handle.resume();
    --resumeDepth_;
    Run& after = runs_[slot];  // the step may have started sequences and grown the table
    after.resuming = false;
    if (const std::exception_ptr& failure = after.handle.promise().failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            logError(std::string("Sequence of ") + std::string(after.owner->typeName()) + " on " +
                     after.owner->gameObject().name() + " stopped: " + after.owner->failureText(e));
        }
        after.stopped = true;
    }
    if (after.handle.done() || after.stopped) finish(slot);
    // Runs that ended inside a nested step are freed once the outermost step is over.
    if (resumeDepth_ == 0 && !ended_.empty()) collect();
}

void Scheduler::finish(std::uint32_t slot) {
    Run& run = runs_[slot];
    run.stopped = true;
    // Its place in a queue is left for the queue to drop.
    if (run.kind == WaitKind::GameSeconds || run.kind == WaitKind::RealSeconds) ++staleTimed_;
    run.kind = WaitKind::None;
    run.waitSerial = 0;
    run.owner->sequenceEnded();
    --running_;
    // Frames are freed between steps, never while one of them may be on the stack.
    ended_.push_back(slot);
    if (resumeDepth_ == 0) collect();
}

void Scheduler::collect() {
    for (std::uint32_t slot : ended_) {
        Run& run = runs_[slot];
        if (run.handle) run.handle.destroy();
        run.handle = {};
        run.owner = nullptr;
        ++run.generation;
        freeSlots_.push_back(slot);
    }
    ended_.clear();
}

void Scheduler::takeDue(std::vector<Timed>& heap, double now, int frame) {
    notYet_.clear();
    while (!heap.empty() && now + timeTolerance >= heap.front().resumeAt) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        Timed w = heap.back();
        heap.pop_back();
        if (!holds(w)) {
            if (staleTimed_ > 0) --staleTimed_;
            continue;
        }
        // A wait begun in this frame (seconds(0) in an update) ends in a later one.
        (runs_[w.slot].frame < frame ? timedDue_ : notYet_).push_back(w);
    }
    for (const Timed& w : notYet_) {
        heap.push_back(w);
        std::push_heap(heap.begin(), heap.end(), Later{});
    }
}

void Scheduler::dropStale() {
    const std::size_t queued = gameSeconds_.size() + realSeconds_.size();
    if (staleTimed_ < 64 || staleTimed_ * 2 < queued) return;
    for (std::vector<Timed>* heap : {&gameSeconds_, &realSeconds_}) {
        std::erase_if(*heap, [this](const Timed& w) { return !holds(w); });
        std::make_heap(heap->begin(), heap->end(), Later{});
    }
    staleTimed_ = 0;
}

void Scheduler::resumeTimed() {
    const int frame = Time::frameCount();
    const double gameTime = Time::timePrecise();
    const double realTime = Time::realtimePrecise();
    // What is due now, taken before any of it runs: waits begun while it runs are for later.
    due_.clear();
    std::size_t ready = 0;
    // (A run no longer there counts as ready: it is dropped, and its record may hold a newer run.)
    auto isReady = [&](const Queued& q) { return !holds(q) || runs_[q.slot].frame < frame; };
    while (ready < nextFrame_.size() && isReady(nextFrame_[ready])) ++ready;
    if (ready == nextFrame_.size()) {
        due_.swap(nextFrame_);
    } else {
        due_.insert(due_.end(), nextFrame_.begin(), nextFrame_.begin() + static_cast<std::ptrdiff_t>(ready));
        nextFrame_.erase(nextFrame_.begin(), nextFrame_.begin() + static_cast<std::ptrdiff_t>(ready));
    }
    timedDue_.clear();
    takeDue(gameSeconds_, gameTime, frame);
    takeDue(realSeconds_, realTime, frame);
    // Due together, they resume in the order they began waiting: the next-frame waits are in that
    // order already, the timed ones are sorted and merged in.
    if (!timedDue_.empty()) {
        std::sort(timedDue_.begin(), timedDue_.end(), [](const Timed& a, const Timed& b) { return a.serial < b.serial; });
        std::erase_if(due_, [this](const Queued& q) { return !holds(q); });
        merged_.clear();
        std::size_t i = 0, j = 0;
        while (i < due_.size() || j < timedDue_.size()) {
            if (i == due_.size() || (j < timedDue_.size() && timedDue_[j].serial < runs_[due_[i].slot].waitSerial))
                merged_.push_back({timedDue_[j].slot, timedDue_[j++].generation});
            else
                merged_.push_back(due_[i++]);
        }
        due_.swap(merged_);
    }
    std::vector<Queued> due;
    due.swap(due_);
    for (const Queued& q : due)
        if (holds(q)) resume(q.slot);
    due.clear();
    due_.swap(due);
    dropStale();
    // Timers: a call may add or cancel timers, so walk by index over those due now.
    std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        const Timer& timer = timers_[i];
        if (timer.cancelled || timer.frame >= frame || gameTime + timeTolerance < timer.dueAt) continue;
        auto call = timer.call;  // the call may grow the table
        Component* owner = timer.owner;
        // Called once for each time it fell due since the last frame, up to the cap; a call that
        // cancels it ends the round at once.
        for (int calls = 1;; ++calls) {
            if (timers_[i].interval > 0)
                timers_[i].dueAt += timers_[i].interval;
            else
                timers_[i].cancelled = true;
            owner->guard("timer", call);
            if (timers_[i].cancelled || gameTime + timeTolerance < timers_[i].dueAt) break;
            if (calls == maxTimerCallsPerFrame) {
                timers_[i].dueAt = gameTime + timers_[i].interval;
                break;
            }
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
    runPosted(frame);
}

void Scheduler::post(const Object& owner, std::function<void()> call) { post(owner.lifetime(), std::move(call)); }

void Scheduler::post(std::shared_ptr<const Lifetime> owner, std::function<void()> call) {
    posted_.push_back(Posted{Time::frameCount(), std::move(owner), std::move(call)});
}

void Scheduler::runPosted(int frame) {
    if (posted_.empty()) return;
    // Calls posted in this frame (also by the calls run now) wait for the next one.
    auto later =
        std::stable_partition(posted_.begin(), posted_.end(), [&](const Posted& p) { return p.frame < frame; });
    std::vector<Posted> ready(std::make_move_iterator(posted_.begin()), std::make_move_iterator(later));
    posted_.erase(posted_.begin(), later);
    for (Posted& entry : ready) {
        if (!entry.owner || !entry.owner->alive) continue;  // its owner went away meanwhile
        try {
            entry.call();
        } catch (const std::exception& e) {
            logError(std::string("A posted call failed: ") + e.what());
        }
    }
}

void Scheduler::resumeEndOfFrame() {
    // Waits begun while these run are for the end of the next frame.
    std::vector<Queued> waiting;
    waiting.swap(due_);
    waiting.clear();
    waiting.swap(endOfFrame_);
    for (const Queued& q : waiting)
        if (holds(q)) resume(q.slot);
    waiting.clear();
    due_.swap(waiting);
}

void Scheduler::invoke(Component& owner, std::function<void()> call, float delay, float interval) {
    if (refusedForRetiring(owner, "invoke")) return;
    timers_.push_back(Timer{&owner, std::move(call), Time::timePrecise() + delay, interval, Time::frameCount()});
}

void Scheduler::cancelInvokes(const Component& owner) {
    for (Timer& timer : timers_)
        if (timer.owner == &owner) timer.cancelled = true;
}

bool Scheduler::invoking(const Component& owner) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.owner == &owner && !t.cancelled; });
}

}  // namespace engine
