// Costs of the engine core's per-frame work: component updates, sequence resumes, and the whole
// life of a short sequence. Each benchmark runs frames of a real App with an empty scene open.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/run/app.h"
#include "engine/core/component.h"
#include "engine/core/scheduler.h"

using namespace engine;

namespace {

// An app run with an empty scene open, as a game starts before its first scene has content.
struct BenchApp {
    BenchApp() {
        app.scenes().add("bench", 0, [](Scene&) {});
        app.scenes().openNow("bench");
    }
    App app;
};

// The least a per-frame update can do.
class Ticker : public Component {
    ENGINE_COMPONENT(Ticker)
public:
    void update() override { ++ticks; }
    std::uint64_t ticks = 0;
};

// Owns the sequences; it has no per-frame hooks of its own.
class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
public:
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            ++resumes;
        }
    }
    Sequence once() {
        co_await nextFrame();
        ++resumes;
    }
    Sequence longWait() {
        co_await seconds(1e9f);
        ++resumes;
    }
    std::uint64_t resumes = 0;
};

// Time per item, shown in seconds (ns) rather than as a rate.
benchmark::Counter perItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frame time with range(0) objects, one Ticker each; with 0 it is the frame's fixed cost.
void frameUpdates(benchmark::State& state) {
    const auto count = state.range(0);
    BenchApp bench;
    std::vector<Ticker*> tickers;
    for (std::int64_t i = 0; i < count; ++i)
        tickers.push_back(&bench.app.world().createObject("ticker").addComponent<Ticker>());
    // The first frame starts the components; the unused hook lists are pruned at its end.
    bench.app.runFrames(2);
    for (auto _ : state) bench.app.frame();
    std::uint64_t expected = state.iterations() + 2;
    for (Ticker* t : tickers)
        if (t->ticks != expected) {
            state.SkipWithError("an update was missed");
            return;
        }
    if (count > 0) state.counters["per_update"] = perItem(static_cast<double>(state.iterations() * count));
}
BENCHMARK(frameUpdates)->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Four kinds of per-frame work, as a mission scene mixes them: each update reads and writes a
// little of its own state.
class Spinner : public Component {
    ENGINE_COMPONENT(Spinner)
public:
    void update() override { angle += 1.5f; ++ticks; }
    float angle = 0;
    std::uint64_t ticks = 0;
};
class Countdown : public Component {
    ENGINE_COMPONENT(Countdown)
public:
    void update() override {
        left = left > 0 ? left - 1 : 100;
        ++ticks;
    }
    int left = 100;
    std::uint64_t ticks = 0;
};
class Follower : public Component {
    ENGINE_COMPONENT(Follower)
public:
    void update() override {
        x += (target - x) * 0.1f;
        ++ticks;
    }
    float x = 0, target = 10;
    std::uint64_t ticks = 0;
};
class Blinker : public Component {
    ENGINE_COMPONENT(Blinker)
public:
    void update() override {
        on = !on;
        ++ticks;
    }
    bool on = false;
    std::uint64_t ticks = 0;
};

std::uint64_t ticksOf(Component* c) {
    if (auto* s = dynamic_cast<Spinner*>(c)) return s->ticks;
    if (auto* d = dynamic_cast<Countdown*>(c)) return d->ticks;
    if (auto* f = dynamic_cast<Follower*>(c)) return f->ticks;
    return dynamic_cast<Blinker*>(c)->ticks;
}

// range(0) objects with one of the four kinds each, in a shuffled order, allocated between blocks
// of other memory so that they lie scattered over the heap as in a long-running game.
struct MixedScene {
    explicit MixedScene(std::int64_t count) {
        std::uint32_t seed = 5;
        auto next = [&seed](std::uint32_t below) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % below;
        };
        std::vector<std::unique_ptr<char[]>> filler;
        for (std::int64_t i = 0; i < count; ++i) {
            GameObject& o = bench.app.world().createObject("mixed");
            switch (next(4)) {
                case 0: components.push_back(&o.addComponent<Spinner>()); break;
                case 1: components.push_back(&o.addComponent<Countdown>()); break;
                case 2: components.push_back(&o.addComponent<Follower>()); break;
                default: components.push_back(&o.addComponent<Blinker>()); break;
            }
            for (std::uint32_t k = next(4); k > 0; --k) filler.push_back(std::make_unique<char[]>(16 + next(400)));
        }
        // Half the filler goes, leaving holes between the components.
        for (std::size_t i = 0; i < filler.size(); i += 2) filler[i].reset();
        kept = std::move(filler);
    }
    BenchApp bench;
    std::vector<Component*> components;
    std::vector<std::unique_ptr<char[]>> kept;
};

// A frame's updates over the mixed scene, per update call.
void frameUpdatesMixed(benchmark::State& state) {
    MixedScene scene(state.range(0));
    scene.bench.app.runFrames(2);
    for (auto _ : state) scene.bench.app.frame();
    for (Component* c : scene.components)
        if (ticksOf(c) != static_cast<std::uint64_t>(state.iterations()) + 2) {
            state.SkipWithError("an update was missed");
            return;
        }
    state.counters["per_update"] = perItem(static_cast<double>(state.iterations() * state.range(0)));
}
BENCHMARK(frameUpdatesMixed)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The floor for the same objects: a plain loop of virtual update calls in the same order.
void virtualLoopMixed(benchmark::State& state) {
    MixedScene scene(state.range(0));
    scene.bench.app.runFrames(2);
    for (auto _ : state)
        for (Component* c : scene.components) c->update();
    for (Component* c : scene.components)
        if (ticksOf(c) != static_cast<std::uint64_t>(state.iterations()) + 2) {
            state.SkipWithError("an update was missed");
            return;
        }
    state.counters["per_update"] = perItem(static_cast<double>(state.iterations() * state.range(0)));
}
BENCHMARK(virtualLoopMixed)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// range(0) sequences, each waiting for the next frame in a loop: one resume each per frame.
void sequenceResume(benchmark::State& state) {
    const auto count = state.range(0);
    BenchApp bench;
    Waiter& waiter = bench.app.world().createObject("waiter").addComponent<Waiter>();
    for (std::int64_t i = 0; i < count; ++i) waiter.startSequence(waiter.everyFrame());
    bench.app.runFrames(2);
    std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) bench.app.frame();
    std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
    if (waiter.resumes != static_cast<std::uint64_t>(count) * (state.iterations() + 2)) {
        state.SkipWithError("a resume was missed");
        return;
    }
    double waits = static_cast<double>(state.iterations() * count);
    state.counters["per_resume"] = perItem(waits);
    state.counters["allocs_per_wait"] = static_cast<double>(allocations) / waits;
}
BENCHMARK(sequenceResume)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// A frame with range(0) sequences waiting for a moment far off (seconds(1e9f)): what waiting costs
// until it is due.
void sequencesWaiting(benchmark::State& state) {
    const auto count = state.range(0);
    BenchApp bench;
    Waiter& waiter = bench.app.world().createObject("waiter").addComponent<Waiter>();
    for (std::int64_t i = 0; i < count; ++i) waiter.startSequence(waiter.longWait());
    bench.app.runFrames(2);
    for (auto _ : state) bench.app.frame();
    if (waiter.resumes != 0 || bench.app.scheduler().runningCount() != count) {
        state.SkipWithError("a sequence ended before its time");
        return;
    }
}
BENCHMARK(sequencesWaiting)->Arg(0)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// A batch of range(0) sequences that each wait one frame and end: start, one frame, all freed.
void sequenceLifetime(benchmark::State& state) {
    const auto count = state.range(0);
    BenchApp bench;
    Waiter& waiter = bench.app.world().createObject("waiter").addComponent<Waiter>();
    // One batch first, so that the scheduler's tables have grown before the count starts.
    for (std::int64_t i = 0; i < count; ++i) waiter.startSequence(waiter.once());
    bench.app.runFrames(2);
    waiter.resumes = 0;
    std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        for (std::int64_t i = 0; i < count; ++i) waiter.startSequence(waiter.once());
        bench.app.frame();
    }
    std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
    if (bench.app.scheduler().runningCount() != 0 ||
        waiter.resumes != static_cast<std::uint64_t>(count) * state.iterations()) {
        state.SkipWithError("a sequence did not run to its end");
        return;
    }
    double sequences = static_cast<double>(state.iterations() * count);
    state.counters["per_sequence"] = perItem(sequences);
    state.counters["allocs_per_sequence"] = static_cast<double>(allocations) / sequences;
}
BENCHMARK(sequenceLifetime)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
