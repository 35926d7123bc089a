// Cost of the physics in a level-sized scene: 1,000 colliders, 100 of them trigger zones, most of
// them static, as a mission scene has them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/run/app.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

// Ground, 800 static solids, 100 static trigger zones, 50 dynamic balls resting on the ground and 49
// kinematic walkers (the player rig and enemies) that move every step.
struct Level {
    Level() {
        app.scenes().add("bench", 0, [](Scene&) {});
        app.scenes().openNow("bench");
        std::uint32_t seed = 7;
        auto next = [&](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        World& world = app.world();

        GameObject& ground = world.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};

        for (int i = 0; i < 800; ++i) {
            GameObject& o = world.createObject("prop");
            o.transform().setPosition({next(-100, 100), next(0, 3), next(-100, 100)});
            o.transform().setEulerAngles({0, next(0, 90), 0});
            switch (i % 3) {
                case 0: o.addComponent<BoxCollider>().size = {next(0.5f, 4), next(0.5f, 4), next(0.5f, 4)}; break;
                case 1: o.addComponent<SphereCollider>().radius = next(0.3f, 1.5f); break;
                default: o.addComponent<CapsuleCollider>(); break;
            }
        }
        for (int i = 0; i < 100; ++i) {
            GameObject& o = world.createObject("zone");
            o.transform().setPosition({next(-100, 100), 1, next(-100, 100)});
            auto& box = o.addComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {next(2, 6), 2, next(2, 6)};
        }
        for (int i = 0; i < 50; ++i) {
            GameObject& o = world.createObject("ball");
            o.transform().setPosition({next(-100, 100), 0.5f, next(-100, 100)});
            o.addComponent<Rigidbody>();
            o.addComponent<SphereCollider>();
        }
        for (int i = 0; i < 49; ++i) {
            GameObject& o = world.createObject("walker");
            o.transform().setPosition({next(-100, 100), 1.5f, next(-100, 100)});
            o.addComponent<Rigidbody>().isKinematic = true;
            o.addComponent<CapsuleCollider>();
            walkers.push_back(&o);
        }
        for (int i = 0; i < 50; ++i) step();  // settle the balls and sort the sweep
    }

    void step() {
        ++steps;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            float angle = 0.02f * static_cast<float>(steps) + static_cast<float>(i);
            walkers[i]->transform().translate({0.05f * std::cos(angle), 0, 0.05f * std::sin(angle)});
        }
        app.physics().step(Time::fixedDeltaTime);
    }

    App app;
    std::vector<GameObject*> walkers;
    int steps = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.step();
    state.counters["colliders"] = level.app.physics().colliderCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// One ray across the level against every layer, as a shot or a line-of-sight check casts it.
void BM_Raycast(benchmark::State& state) {
    Level level;
    RaycastHit hit;
    float angle = 0;
    for (auto _ : state) {
        angle += 0.1f;
        Vector3 direction{std::cos(angle), -0.05f, std::sin(angle)};
        benchmark::DoNotOptimize(level.app.physics().raycast({0, 1.5f, 0}, direction, 500, PhysicsWorld::allLayers, hit));
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// A level of range(0) colliders at the density of the level above (1,000 on 200 m x 200 m): the same
// mix of props, zones, balls and walkers on an area that grows with the count.
struct SpreadLevel {
    explicit SpreadLevel(int count, float side) {
        app.scenes().add("bench", 0, [](Scene&) {});
        app.scenes().openNow("bench");
        World& world = app.world();
        const float half = side / 2;
        GameObject& ground = world.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {side, 1, side};
        for (int i = 1; i < count; ++i) {
            GameObject& o = world.createObject("prop");
            const float x = next(-half, half), z = next(-half, half);
            switch (i % 20) {
                case 0:  // a trigger zone
                    o.transform().setPosition({x, 1, z});
                    o.addComponent<BoxCollider>().isTrigger = true;
                    o.getComponent<BoxCollider>()->size = {next(2, 6), 2, next(2, 6)};
                    break;
                case 1:  // a resting ball
                    o.transform().setPosition({x, 0.5f, z});
                    o.addComponent<Rigidbody>();
                    o.addComponent<SphereCollider>();
                    break;
                case 2:  // a walker
                    o.transform().setPosition({x, 1.5f, z});
                    o.addComponent<Rigidbody>().isKinematic = true;
                    o.addComponent<CapsuleCollider>();
                    walkers.push_back(&o);
                    break;
                default:
                    o.transform().setPosition({x, next(0, 3), z});
                    o.transform().setEulerAngles({0, next(0, 90), 0});
                    if (i % 3 == 0)
                        o.addComponent<BoxCollider>().size = {next(0.5f, 4), next(0.5f, 4), next(0.5f, 4)};
                    else if (i % 3 == 1)
                        o.addComponent<SphereCollider>().radius = next(0.3f, 1.5f);
                    else
                        o.addComponent<CapsuleCollider>();
            }
        }
        for (int i = 0; i < 50; ++i) step();
    }
    float next(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    void step() {
        ++steps;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            float angle = 0.02f * static_cast<float>(steps) + static_cast<float>(i);
            walkers[i]->transform().translate({0.05f * std::cos(angle), 0, 0.05f * std::sin(angle)});
        }
        app.physics().step(Time::fixedDeltaTime);
    }

    App app;
    std::uint32_t seed = 11;
    std::vector<GameObject*> walkers;
    int steps = 0;
};

// A ray cast through range(0) colliders spread at the same density.
void raycastThrough(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    SpreadLevel level(count, 200 * std::sqrt(static_cast<float>(count) / 1000));
    RaycastHit hit;
    float angle = 0;
    int hits = 0;
    for (auto _ : state) {
        angle += 0.1f;
        Vector3 direction{std::cos(angle), -0.05f, std::sin(angle)};
        hits += level.app.physics().raycast({0, 1.5f, 0}, direction, 500, PhysicsWorld::allLayers, hit) ? 1 : 0;
    }
    if (hits == 0) state.SkipWithError("no ray hit anything");
}
BENCHMARK(raycastThrough)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// The same, with one walker moved by game code before each cast, as the player rig moves between a
// frame's casts: the first cast after any move looks at every collider's placement stamp.
void raycastAfterMove(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    SpreadLevel level(count, 200 * std::sqrt(static_cast<float>(count) / 1000));
    RaycastHit hit;
    float angle = 0;
    int hits = 0;
    for (auto _ : state) {
        angle += 0.1f;
        level.walkers[0]->transform().translate({0.01f * std::cos(angle), 0, 0.01f * std::sin(angle)});
        Vector3 direction{std::cos(angle), -0.05f, std::sin(angle)};
        hits += level.app.physics().raycast({0, 1.5f, 0}, direction, 500, PhysicsWorld::allLayers, hit) ? 1 : 0;
    }
    if (hits == 0) state.SkipWithError("no ray hit anything");
}
BENCHMARK(raycastAfterMove)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// One physics step with range(0) colliders crowded on the 200 m x 200 m of the level above.
void crowdedStep(benchmark::State& state) {
    SpreadLevel level(static_cast<int>(state.range(0)), 200);
    for (auto _ : state) level.step();
    state.counters["colliders"] = level.app.physics().colliderCount();
}
BENCHMARK(crowdedStep)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Unloading a scene of range(0) objects, each with a collider, one in ten also with a kinematic
// body, in a level area that grows with the count: what a scene change costs.
void unloadColliderScene(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    App app;
    app.scenes().add("empty", 0, [](Scene&) {});
    app.scenes().add("level", 1, [count](Scene&) {
        World& world = World::current();
        const int side = static_cast<int>(std::sqrt(static_cast<float>(count))) + 1;
        for (int i = 0; i < count; ++i) {
            GameObject& o = world.createObject("prop");
            o.transform().setPosition({static_cast<float>(i % side) * 3, 0.5f, static_cast<float>(i / side) * 3});
            o.addComponent<BoxCollider>();
            if (i % 10 == 0) o.addComponent<Rigidbody>().isKinematic = true;
        }
    });
    for (auto _ : state) {
        state.PauseTiming();
        app.scenes().openNow("level");
        if (app.physics().colliderCount() != count) {
            state.SkipWithError("the level was not built");
            return;
        }
        state.ResumeTiming();
        app.scenes().openNow("empty");
    }
    if (app.physics().colliderCount() != 0 || app.physics().bodyCount() != 0 || !app.world().objects().empty())
        state.SkipWithError("the level was not unloaded");
}
BENCHMARK(unloadColliderScene)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The objects of a scene of range(0) props on a grid, each with a box collider (withColliders) or
// bare: what loading such a scene builds.
void buildPropGrid(int count, bool withColliders) {
    World& world = World::current();
    const int side = static_cast<int>(std::sqrt(static_cast<float>(count))) + 1;
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.createObject("prop");
        o.transform().setPosition({static_cast<float>(i % side) * 3, 0.5f, static_cast<float>(i / side) * 3});
        if (withColliders) o.addComponent<BoxCollider>();
    }
}

// Loading a scene of range(0) objects, each with a box collider, up to its first ray cast: the
// objects, their components created and enabled, the colliders registered and their tree built.
// The second argument 0 loads the same objects without colliders.
void loadColliderScene(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const bool withColliders = state.range(1) != 0;
    App app;
    app.scenes().add("empty", 0, [](Scene&) {});
    app.scenes().add("level", 1, [count, withColliders](Scene&) { buildPropGrid(count, withColliders); });
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.scenes().openNow("empty");
        app.physics().step(Time::fixedDeltaTime);  // closes up the places the unload left, as a frame does
        state.ResumeTiming();
        app.scenes().openNow("level");
        hits += app.physics().raycast({0, 10, 0}, {0, -1, 0}, 100, PhysicsWorld::allLayers, hit) ? 1 : 0;
    }
    if (app.world().objects().size() != static_cast<std::size_t>(count) ||
        app.physics().colliderCount() != (withColliders ? count : 0) ||
        hits != (withColliders ? static_cast<int>(state.iterations()) : 0))
        state.SkipWithError("the level was not built");
}
BENCHMARK(loadColliderScene)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond);

// The floor for the scene above: a plain allocation of the same objects, a zeroed block the size of
// an object, of its transform and of a box collider for each of range(0), freed untimed.
void allocateColliderObjects(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    blocks.reserve(3 * count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            blocks.push_back(std::make_unique<std::byte[]>(sizeof(GameObject)));
            blocks.push_back(std::make_unique<std::byte[]>(sizeof(Transform)));
            blocks.push_back(std::make_unique<std::byte[]>(sizeof(BoxCollider)));
        }
        benchmark::DoNotOptimize(blocks.data());
        state.PauseTiming();
        blocks.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(allocateColliderObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Putting range(0) boxes of the grid above into an empty tree of boxes: all together in one pass
// (range(1) 1), or one by one (0).
void boundsTreeFill(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::sqrt(static_cast<float>(count))) + 1;
    std::vector<BoundsTree::ItemBox> boxes;
    for (int i = 0; i < count; ++i) {
        const Vector3 centre{static_cast<float>(i % side) * 3, 0.5f, static_cast<float>(i / side) * 3};
        boxes.push_back({centre - Vector3{0.5f, 0.5f, 0.5f}, centre + Vector3{0.5f, 0.5f, 0.5f},
                         static_cast<std::uint32_t>(i)});
    }
    std::vector<int> leaves;
    for (auto _ : state) {
        BoundsTree tree;
        if (state.range(1) != 0) {
            tree.insertAll(boxes, 0, leaves);
        } else {
            for (const BoundsTree::ItemBox& b : boxes) tree.insert(b.min, b.max, 0, b.item);
        }
        benchmark::DoNotOptimize(tree.leafCount());
        state.PauseTiming();  // the tree is freed untimed
        if (tree.leafCount() != count) state.SkipWithError("the tree lost boxes");
        tree = BoundsTree{};
        state.ResumeTiming();
    }
}
BENCHMARK(boundsTreeFill)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond);

}  // namespace
