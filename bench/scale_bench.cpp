// Costs that should follow what changed, not the size of the world: switching a toggle group in a
// crowded scene, reading the world position of a deep object.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/run/app.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

using namespace engine;

namespace {

// Switching which of a 100-toggle group is on, in a scene of range(0) other objects.
void toggleGroupSwitch(benchmark::State& state) {
    App app;
    app.scenes().add("bench", 0, [](Scene&) {});
    app.scenes().openNow("bench");
    World& world = app.world();
    for (std::int64_t i = 0; i < state.range(0); ++i) world.createObject("filler");
    ToggleGroup& group = world.createObject("group").addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 100; ++i) {
        Toggle& t = world.createObject("toggle").addComponent<Toggle>();
        t.group = group;
        toggles.push_back(&t);
    }
    app.runFrames(1);
    std::size_t next = 0;
    for (auto _ : state) {
        next = (next + 1) % toggles.size();
        toggles[next]->setIsOn(true);
    }
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i]->isOn() != (i == next)) {
            state.SkipWithError("the group does not keep exactly one on");
            return;
        }
}
BENCHMARK(toggleGroupSwitch)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// An object at the end of a chain of range(0) parents, each turned, scaled and moved a little.
struct Chain {
    explicit Chain(std::int64_t depth) {
        app.scenes().add("bench", 0, [](Scene&) {});
        app.scenes().openNow("bench");
        GameObject* parent = nullptr;
        for (std::int64_t i = 0; i <= depth; ++i) {
            GameObject& o = app.world().createObject("link", parent);
            o.transform().setLocalPosition({1, 0.5f, 0});
            o.transform().setLocalEulerAngles({0, 10, 5});
            o.transform().setLocalScale({1.01f, 1, 0.99f});
            parent = &o;
        }
        leaf = &parent->transform();
        root = &app.world().objects().front()->transform();
    }
    App app;
    Transform* leaf = nullptr;
    Transform* root = nullptr;
};

// Reading the world position of that object while nothing moves, as every reader after the first
// in a frame does.
void worldPositionUnmoved(benchmark::State& state) {
    Chain chain(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(chain.leaf->position());
}
BENCHMARK(worldPositionUnmoved)->Arg(1)->Arg(8)->Arg(64);

// Reading it after the root of the chain moved: the whole chain's placement is worked out again.
void worldPositionAfterRootMoved(benchmark::State& state) {
    Chain chain(state.range(0));
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        chain.root->setLocalPosition({x, 0, 0});
        benchmark::DoNotOptimize(chain.leaf->position());
    }
}
BENCHMARK(worldPositionAfterRootMoved)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
