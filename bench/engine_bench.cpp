// Costs of the engine core's per-frame work: component updates, sequence resumes, and the whole
// life of a short sequence. Each benchmark runs frames of a real App with an empty scene open.
#include <benchmark/benchmark.h>

#include <cstdint>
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
BENCHMARK(sequenceResume)->Arg(100'000)->Unit(benchmark::kMicrosecond);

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
