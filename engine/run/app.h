#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_services.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/services/application.h"
#include "engine/services/configuration.h"
#include "engine/services/device_clock.h"
#include "engine/services/remote_settings.h"
#include "engine/services/stored_settings.h"

namespace engine {

struct AppOptions {
    float frameTime = 1.0f / 60.0f;  // real seconds per frame
    std::uint32_t seed = 1;
    // Where the stored settings live; none: a fresh in-memory store (unless settings are given).
    std::optional<std::filesystem::path> dataDirectory;
    std::unique_ptr<StoredSettings> settings;
    Configuration configuration = Configuration::defaults();
    RemoteSettings remoteSettings;
    // The local date and time the device clock starts from; none: the system's when the run begins.
    std::optional<DateTime> deviceClockStart;
};

// One run of the app, composed above the core, physics and services it brings together: the engine
// instance that owns the world, the clocks, the services and every piece of state of the run. A fresh
// run starts with all class-wide state at its initial values. Runs may nest (tests): the inner one is
// current until it ends, then the outer one is current again with its class-wide state as it was.
class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The run under way. Outside a run (no App is current) it throws NoCurrentRun:
    // there is no stand-in to fall back on.
    static App& current();

    World& world() { return *world_; }
    SceneManager& scenes() { return world_->scenes(); }
    Scheduler& scheduler() { return *scheduler_; }
    Clock& clock() { return clock_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Input& input() { return *input_; }
    PhysicsWorld& physics() { return *physics_; }
    StoredSettings& settings() { return *settings_; }
    const Configuration& configuration() const { return configuration_; }
    RemoteSettings& remoteSettings() { return remoteSettings_; }
    Application& application() { return application_; }
    DeviceClock& deviceClock() { return deviceClock_; }

    // A per-run service of a higher layer (kit or game), made on first use and freed with the run.
    template <class T>
    T& service() {
        return services_.get<T>();
    }

    // One frame, in the engine's fixed order.
    void frame();
    void runFrames(int count);
    // Frames for this many real seconds (rounded to whole frames).
    void runSeconds(float realSeconds);
    // Frames until this many more physics steps have run (none while the time scale is 0).
    void runPhysicsSteps(int count);
    int physicsStepCount() const { return physicsSteps_; }

    // The application lost (true) or regained (false) the foreground.
    void setPaused(bool paused);

private:
    // Installs this run's world, clocks, log and services as the ones game code reaches.
    void makeCurrent();
    void advanceTime();
    void stepPhysics();
    void endFrame();

    Log log_;
    Configuration configuration_;
    RemoteSettings remoteSettings_;
    Application application_;
    std::unique_ptr<StoredSettings> settings_;
    Clock clock_;
    DeviceClock deviceClock_{clock_};
    Random random_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PhysicsWorld> physics_;
    RunServices services_;
    int physicsSteps_ = 0;
    // A run made while another was current (tests) gives it back, with its class-wide state, when it ends.
    App* previous_ = nullptr;
    std::function<void()> restoreOuterClassState_;
};

}  // namespace engine
