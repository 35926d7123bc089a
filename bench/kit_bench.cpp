// Costs of the platform kit's hot calls: handing out a cached copy.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/allocation_counter.h"
#include "engine/run/app.h"
#include "kit/object_cache/object_cache.h"

using namespace engine;

namespace {

// An app run with an empty scene open and a cache of 64 copies under a pool object.
struct CacheBench {
    CacheBench() {
        cache.objectTemplate = {"Ball", [](GameObject&) {}};
        cache.cacheSize = 64;
        cache.initialize(pool);
    }
    // Objects belong to the open scene, so the scene opens before the pool object is made.
    static GameObject& openSceneWithPool(App& app) {
        app.scenes().add("bench", 0, [](Scene&) {});
        app.scenes().openNow("bench");
        return app.world().createObject("pool");
    }
    App app;
    GameObject& pool = openSceneWithPool(app);
    kit::ObjectCache cache;
};

// A cache of 64 copies, of which half are out at any time: each hand-out activates its copy and puts
// back the one handed out 32 turns earlier, as a pool turns over in play.
void objectCacheHandOut(benchmark::State& state) {
    CacheBench bench;
    kit::ObjectCache& cache = bench.cache;
    for (int i = 0; i < 32; ++i) cache.next()->setActive(true);

    std::uint64_t handedOut = 0;
    std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        GameObject* copy = cache.next();
        benchmark::DoNotOptimize(copy);
        copy->setActive(true);
        bench.pool.child((cache.lastIndex() + 32) % 64)->setActive(false);
        ++handedOut;
    }
    std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
    if (bench.app.log().contains("exceeds cache size")) state.SkipWithError("the cache ran full");
    state.counters["allocs_per_hand_out"] = static_cast<double>(allocations) / static_cast<double>(handedOut);
}
BENCHMARK(objectCacheHandOut);

// The same request alone, without the activation changes around it: every copy is free.
void objectCacheNextOnly(benchmark::State& state) {
    CacheBench bench;
    kit::ObjectCache& cache = bench.cache;
    std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(cache.next());
    state.counters["allocs_per_hand_out"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(objectCacheNextOnly);

}  // namespace
