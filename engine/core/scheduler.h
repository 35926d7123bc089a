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

    // Delayed calls and repeating timers, in scaled game time (interval 0: once).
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
        std::uint64_t pass = 0;  // the pass in which the wait began
        std::uint64_t waitNumber = 0;  // waits are numbered as they begin: due runs resume in that order
        int frame = 0;           // the frame in which the wait began
        double resumeAt = 0;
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
    // Resumes the runs in due_, in the order their waits began.
    void resumeDue();
    void finish(std::uint32_t slot);
    void runPosted(int frame);
    bool due(const Run& run, std::uint64_t pass, int frame, double gameTime, double realTime) const;

    std::vector<Run> runs_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> ended_;
    std::vector<Timer> timers_;
    struct Posted {
        int frame;  // the frame it was posted in: it runs in a later one
        std::shared_ptr<const Lifetime> owner;
        std::function<void()> call;
    };
    std::vector<Posted> posted_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> due_;  // wait number and record, reused
    std::uint64_t pass_ = 1;
    std::uint64_t waits_ = 0;
    int running_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace engine
