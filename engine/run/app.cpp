#include "engine/run/app.h"

#include <cmath>

#include "engine/core/class_state.h"
#include "engine/core/current_run.h"

namespace engine {

namespace {
App* currentApp = nullptr;
}  // namespace

App::App(AppOptions options)
    : configuration_(std::move(options.configuration)),
      remoteSettings_(std::move(options.remoteSettings)),
      application_(configuration_),
      settings_(options.settings        ? std::move(options.settings)
                : options.dataDirectory ? StoredSettings::open(*options.dataDirectory, log_)
                                        : StoredSettings::inMemory()),
      random_(options.seed),
      previous_(currentApp) {
    clock_.frameTime = options.frameTime;
    if (options.deviceClockStart) deviceClock_.set(*options.deviceClockStart);
    if (previous_) restoreOuterClassState_ = saveClassState();
    currentApp = this;
    setCurrentLog(&log_);
    Time::setClock(&clock_);
    resetClassState();
    scheduler_ = std::make_unique<Scheduler>();
    world_ = std::make_unique<World>();
    input_ = std::make_unique<Input>();
    physics_ = std::make_unique<PhysicsWorld>(*world_);
    makeCurrent();
}

void App::makeCurrent() {
    currentApp = this;
    setCurrentLog(&log_);
    Time::setClock(&clock_);
    DeviceClock::setCurrent(&deviceClock_);
    Random::setCurrent(&random_);
    Scheduler::setCurrent(scheduler_.get());
    World::setCurrent(world_.get());
    Input::setCurrent(input_.get());
    StoredSettings::setCurrent(settings_.get());
    PhysicsWorld::setCurrent(physics_.get());
    RunServices::setCurrent(&services_);
}

App::~App() {
    services_.clear();
    RunServices::setCurrent(nullptr);
    PhysicsWorld::setCurrent(nullptr);
    physics_.reset();
    world_.reset();
    scheduler_.reset();
    Input::setCurrent(nullptr);
    StoredSettings::setCurrent(nullptr);
    settings_->commit();
    Random::setCurrent(nullptr);
    Time::setClock(nullptr);
    DeviceClock::setCurrent(nullptr);
    setCurrentLog(nullptr);
    currentApp = nullptr;
    if (previous_) {
        restoreOuterClassState_();
        previous_->makeCurrent();
    }
}

App& App::current() { return currentOf(currentApp, "App::current()"); }

void App::frame() {
    input_->sampleFrame();           // 1. keys, buttons, axes and pointer of this frame
    advanceTime();                   // 2. real and game frame time, game and real time
    world_->startPending();          // 3. started hooks of components not yet started
    stepPhysics();                   // 4. one physics step per 0.02 s of game time
    world_->runUpdates();            // 5. per-frame updates, in creation order
    scheduler_->resumeTimed();       // 6. sequences waiting for seconds or the next frame; timers
    world_->runLateUpdates();        // 7. late updates,
    world_->runGui();                //    then the GUI pass
    scheduler_->resumeEndOfFrame();  // 8. sequences waiting for the end of the frame
    endFrame();                      // 9. destroys, a requested scene load, stored settings commit
}

void App::advanceTime() {
    clock_.frame += 1;
    clock_.unscaledDeltaTime = clock_.frameTime;
    clock_.deltaTime = clock_.frameTime * clock_.scale;
    clock_.realTime += clock_.frameTime;
    clock_.gameTime += clock_.deltaTime;
    clock_.physicsBacklog += clock_.deltaTime;
}

void App::stepPhysics() {
    // Accumulated game time in whole steps; a small margin keeps float frame times from losing a step.
    constexpr double margin = 1e-7;
    float frameDelta = clock_.deltaTime;
    while (clock_.physicsBacklog + margin >= Time::fixedDeltaTime) {
        clock_.physicsBacklog -= Time::fixedDeltaTime;
        clock_.deltaTime = Time::fixedDeltaTime;
        world_->runPhysicsHooks();
        physics_->step(Time::fixedDeltaTime);
        ++physicsSteps_;
    }
    clock_.deltaTime = frameDelta;
}

void App::endFrame() {
    world_->flushDestroys();
    world_->scenes().endOfFrame();
    settings_->commit();
}

void App::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void App::runSeconds(float realSeconds) {
    runFrames(static_cast<int>(std::lround(realSeconds / clock_.frameTime)));
}

void App::runPhysicsSteps(int count) {
    int target = physicsSteps_ + count;
    // Bounded: with the time scale at 0 no step ever comes.
    for (int guard = 0; physicsSteps_ < target && guard < count * 100 + 100; ++guard) frame();
}

void App::setPaused(bool paused) { world_->applicationPaused(paused); }

}  // namespace engine
