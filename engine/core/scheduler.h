#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace engine {

class Component;

// Runs the timed sequences, repeating timers and delayed calls of one app run.
//
// What a sequence step, timer call or posted call may do: start and stop sequences (its own too: one
// stopped inside its own step ends when the step suspends), set and cancel timers (a timer cancelled
// by its own call is not called again), destroy objects and components (their runs and timers end
// with them at the end of the frame). Every run and timer has a component for owner and ends with it,
// so a component being destroyed can start or set nothing: start() and invoke() refuse it as misuse
// (contract.h).
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence up to its first wait and keeps it until it ends.
    SequenceHandle start(Component& owner, Sequence sequence);
    bool running(std::uint32_t slot, std::uint32_t generation) const;
    void stop(std::uint32_t slot, std::uint32_t generation);
    void stopAll(const Component& owner);
    int runningCount() const { return running_; }
    // Records ever made: runs reuse the records of ended ones.
    std::size_t slotCount() const { return runs_.size(); }

    // Delayed calls and repeating timers, in scaled game time (interval 0: once). A repeating timer
    // faster than the frame is called as many times as it fell due, up to this many calls a frame;
    // the calls beyond the cap are dropped and it goes on one interval after the frame.
    static constexpr int maxTimerCallsPerFrame = 32;
    void invoke(Component& owner, std::function<void()> call, float delay, float interval);
    void cancelInvokes(const Component& owner);
    // A call made on behalf of owner (a platform callback), run in the next frame's timed step; it is
    // dropped, never run, when the owner is gone by then.
    void post(const Object& owner, std::function<void()> call);
    void post(std::shared_ptr<const Lifetime> owner, std::function<void()> call);
    bool invoking(const Component& owner) const;

    // Frame steps: resume sequences waiting for seconds or the next frame and fire due timers;
    // then, later in the frame, resume those waiting for its end. Sequences due in the same step
    // resume in the order they began waiting (whatever record they sit in); one stopped by an
    // earlier one's step is not resumed.
    void resumeTimed();
    void resumeEndOfFrame();
    // Frees the frames of ended runs.
    void collect();

    // Called by the awaitables while a sequence suspends.
    void suspend(std::uint32_t slot, Wait wait);

    // The running app's scheduler. Outside a run (no App is current) it throws NoCurrentRun:
    // there is no stand-in to fall back on.
    static Scheduler& current();
    static void setCurrent(Scheduler* scheduler);

private:
    struct Run {
        Sequence::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        WaitKind kind = WaitKind::None;
        bool stopped = false;
        bool resuming = false;
        std::uint64_t waitSerial = 0;  // the current wait's place in the order waits began; 0 none
        int frame = 0;                 // the frame in which the wait began
    };
    // A run in a queue of the next frame or the end of the frame; it holds while the record is still
    // that run's (generation) and has not stopped. Kept small: these queues see every wait of a
    // sequence that waits each frame.
    struct Queued {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // A run waiting for a moment; it holds while the run's current wait is still serial.
    struct Timed {
        double resumeAt;
        std::uint64_t serial;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // For the heaps: the soonest on top, and of two due at once the one that began waiting first.
    struct Later {
        bool operator()(const Timed& a, const Timed& b) const {
            return a.resumeAt != b.resumeAt ? a.resumeAt > b.resumeAt : a.serial > b.serial;
        }
    };
    struct Timer {
        Component* owner;
        std::function<void()> call;
        double dueAt;
        float interval;
        int frame;  // the frame it was set in: it fires in a later one
        bool cancelled = false;
    };

    void resume(std::uint32_t slot);
    void finish(std::uint32_t slot);
    void runPosted(int frame);
    bool holds(const Queued& q) const;
    bool holds(const Timed& t) const;
    // Moves the waits of heap due by now (and begun before frame) to timedDue_.
    void takeDue(std::vector<Timed>& heap, double now, int frame);
    // Drops the waits of ended runs from the heaps once they outnumber the rest.
    void dropStale();

    std::vector<Run> runs_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> ended_;
    // The waits, each queue in the order they began (the heaps by when they are due): a frame looks
    // only at what is due, so a run waiting for a moment far off costs nothing until then.
    std::vector<Queued> nextFrame_, endOfFrame_;
    std::vector<Timed> gameSeconds_, realSeconds_;  // heaps by Later
    // Work lists of one pass, kept for their memory.
    std::vector<Queued> due_, merged_;
    std::vector<Timed> timedDue_, notYet_;
    std::uint64_t lastWaitSerial_ = 0;
    std::size_t staleTimed_ = 0;  // entries of the heaps whose runs no longer wait there
    std::vector<Timer> timers_;
    struct Posted {
        int frame;  // the frame it was posted in: it runs in a later one
        std::shared_ptr<const Lifetime> owner;
        std::function<void()> call;
    };
    std::vector<Posted> posted_;
    int running_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace engine
