#include "engine/core/scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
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
    run.pass = pass_;
    run.waitNumber = ++waits_;
    run.frame = Time::frameCount();
    switch (wait.kind) {
        case WaitKind::GameSeconds: run.resumeAt = Time::timePrecise() + wait.seconds; break;
        case WaitKind::RealSeconds: run.resumeAt = Time::realtimePrecise() + wait.seconds; break;
        default: run.resumeAt = 0; break;
    }
}

void Scheduler::resume(std::uint32_t slot) {
    Run& run = runs_[slot];
    run.kind = WaitKind::None;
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
                     after.owner->gameObject().name() + " stopped: " + e.what());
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
    run.kind = WaitKind::None;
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

inline bool Scheduler::due(const Run& run, std::uint64_t pass, int frame, double gameTime, double realTime) const {
    if (run.stopped || run.pass >= pass) return false;
    switch (run.kind) {
        case WaitKind::GameSeconds: return run.frame < frame && gameTime + timeTolerance >= run.resumeAt;
        case WaitKind::RealSeconds: return run.frame < frame && realTime + timeTolerance >= run.resumeAt;
        case WaitKind::NextFrame: return run.frame < frame;
        default: return false;
    }
}

void Scheduler::resumeTimed() {
    std::uint64_t pass = ++pass_;
    int frame = Time::frameCount();
    double gameTime = Time::timePrecise();
    double realTime = Time::realtimePrecise();
    due_.clear();
    for (std::uint32_t slot = 0; slot < runs_.size(); ++slot)
        if (runs_[slot].handle && due(runs_[slot], pass, frame, gameTime, realTime))
            due_.emplace_back(runs_[slot].waitNumber, slot);
    resumeDue();
    // Timers: a call may add or cancel timers, so walk by index over those due now.
    std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer& timer = timers_[i];
        if (timer.cancelled || timer.frame >= frame || gameTime + timeTolerance < timer.dueAt) continue;
        auto call = timers_[i].call;  // the call may grow the table
        if (timers_[i].interval > 0)
            timers_[i].dueAt += timers_[i].interval;
        else
            timers_[i].cancelled = true;
        Component* owner = timers_[i].owner;
        owner->guard("timer", call);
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
    std::uint64_t pass = ++pass_;
    due_.clear();
    for (std::uint32_t slot = 0; slot < runs_.size(); ++slot) {
        const Run& run = runs_[slot];
        if (run.handle && !run.stopped && run.kind == WaitKind::EndOfFrame && run.pass < pass)
            due_.emplace_back(run.waitNumber, slot);
    }
    resumeDue();
}

void Scheduler::resumeDue() {
    // Records are mostly in the order their waits began already; sort only when they are not.
    if (!std::is_sorted(due_.begin(), due_.end())) std::sort(due_.begin(), due_.end());
    // A step may stop other runs or start new ones (which wait for a later pass): each record is
    // checked again before it resumes, and a record reused meanwhile carries a new wait number.
    for (std::size_t i = 0; i < due_.size(); ++i) {
        auto [waitNumber, slot] = due_[i];
        const Run& run = runs_[slot];
        if (run.handle && !run.stopped && run.waitNumber == waitNumber && run.kind != WaitKind::None) resume(slot);
    }
}

void Scheduler::invoke(Component& owner, std::function<void()> call, float delay, float interval) {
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
