#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

class Component;
class Scheduler;

// A timed sequence: a coroutine member function of a component, started with
// Component::startSequence. Its waits are the awaitables below.
class Sequence {
public:
    struct promise_type {
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
        // Frames come from a pool of reused blocks: starting a sequence seldom reaches the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        std::exception_ptr failure;
        std::uint32_t slot = 0;  // the scheduler's record of this run
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// What a running sequence waits for.
enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, EndOfFrame, NextFrame };

struct Wait {
    WaitKind kind;
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled game time: stalls while the time scale is 0.
inline Wait seconds(float s) { return {WaitKind::GameSeconds, s}; }
// Seconds of real time: goes on whatever the time scale.
inline Wait realSeconds(float s) { return {WaitKind::RealSeconds, s}; }
// The end of the current frame, after the GUI pass.
inline Wait endOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// The next frame, after its per-frame updates.
inline Wait nextFrame() { return {WaitKind::NextFrame, 0}; }

// Names one started run; stopping through it ends the run. Reads as not running once it ended.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    bool running() const;
    void stop();
    explicit operator bool() const { return running(); }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
