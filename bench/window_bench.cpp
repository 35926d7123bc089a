// Frame time of the desktop window at 1280 x 720 under the software renderer: one game frame, the
// drawing of the scene and the interface, and the swap, as a player's frame. Needs a display: it
// uses $DISPLAY when set, else starts Xvfb, and reports an error instead of a figure when neither
// works. Each run reports the median and the 99th percentile of its frames, in wall time and in the
// processor time of the whole process, the share of the resolution the world was drawn at, and
// the world's triangles and draw calls per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <string>
#include <time.h>
#include <vector>

#include "app/window/gl.h"
#include "app/window/scene_renderer.h"
#include "app/window/window_session.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "scenes/build_scenes.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/showcase_scene.h"

namespace {

// state.range(0): the world's share of the resolution in hundredths, 0 for the automatic choice a
// player's window makes (counter "scale": the share over the timed frames, on average).
void frameTimes(benchmark::State& state, const std::function<void(engine::App&)>& open) {
    std::unique_ptr<XvfbDisplay> display;
    if (!getenv("DISPLAY")) {
        display = std::make_unique<XvfbDisplay>();
        if (!display->ready()) {
            state.SkipWithError(("no display and Xvfb cannot start: " + display->why()).c_str());
            return;
        }
    }
    engine::App app;
    open(app);
    std::string whyNot;
    auto session = commando::window::WindowSession::open(1280, 720, false, whyNot);
    if (!session) {
        state.SkipWithError(("no window: " + whyNot).c_str());
        return;
    }
    if (state.range(0) > 0) session->renderScale().pin(static_cast<float>(state.range(0)) / 100.0f);
    else session->renderScale().pin(std::nullopt);
    double scales = 0;
    auto frame = [&] {
        session->pumpEvents(app);
        app.frame();
        session->draw(app, 1.0f / 60.0f);
        session->present();
        glFinish();  // the frame is drawn, not only queued
    };
    // Shaders compiled, texts made, particles flowing, the automatic share settled.
    for (int i = 0; i < 60; ++i) frame();
    std::vector<double> milliseconds;
    // The processor time of the whole process (the game, the vertex work, the renderer's pixel
    // threads): less moved by other work on the machine than the wall time.
    auto processSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    std::vector<double> processMilliseconds;
    double triangles = 0, shadowTriangles = 0, draws = 0, coarse = 0;
    for (auto _ : state) {
        const double processBegan = processSeconds();
        auto begin = std::chrono::steady_clock::now();
        scales += session->renderScale().scale();
        frame();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        milliseconds.push_back(seconds * 1000.0);
        processMilliseconds.push_back((processSeconds() - processBegan) * 1000.0);
        const commando::window::SceneRenderer::Counts counts = session->sceneRenderer().lastCounts();
        triangles += static_cast<double>(counts.triangles);
        shadowTriangles += static_cast<double>(counts.shadowTriangles);
        draws += counts.draws + counts.shadowDraws;
        coarse += counts.coarse;
    }
    auto at = [](std::vector<double>& times, double fraction) {
        std::sort(times.begin(), times.end());
        return times[std::min(times.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(times.size())))];
    };
    state.counters["median_ms"] = at(milliseconds, 0.5);
    state.counters["p99_ms"] = at(milliseconds, 0.99);
    // A slow frame whose processor time is not high waited for the machine, not for its own work.
    state.counters["process_cpu_median_ms"] = at(processMilliseconds, 0.5);
    state.counters["process_cpu_p99_ms"] = at(processMilliseconds, 0.99);
    const double frames = static_cast<double>(milliseconds.size());
    state.counters["scale"] = scales / frames;
    // Per frame, on average: the world's triangles in the view and in the sun's shadow map, the
    // draw calls of both, and the models drawn with their coarse copies.
    state.counters["triangles"] = triangles / frames;
    state.counters["shadow_triangles"] = shadowTriangles / frames;
    state.counters["draws"] = draws / frames;
    state.counters["coarse_models"] = coarse / frames;
}

// The test scene with everything the window draws, with 12 more rows of 20 boxes and of 10
// labelled buttons: 245 primitives, 3 lights, 200 particles a second and about 140 widgets.
void windowFrameBusyScene(benchmark::State& state) {
    frameTimes(state, [](engine::App& app) {
        app.scenes().add("busy", 50, [](engine::Scene& scene) { showcase::build(scene, 12); });
        app.scenes().openNow("busy");
    });
}
BENCHMARK(windowFrameBusyScene)->Arg(0)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// The start-up scene of the build, which goes on at once to the main menu: the menu's buttons over
// the hut in 3D.
void windowFrameStartupScene(benchmark::State& state) {
    frameTimes(state, [](engine::App& app) {
        commando::addBuildScenes(app.scenes(), app.configuration());
        app.scenes().openNow(0);
    });
}
BENCHMARK(windowFrameStartupScene)->Arg(0)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// Opens mission `level` of a gameplay scene and clicks its briefing's OK, so that the benchmark's
// frames are play: the HUD, the mini-map and the touch controls over the player's view. Whether the
// briefing came (else the benchmark reports an error).
bool openInPlay(engine::App& app, benchmark::State& state, const char* scene, int level) {
    app.settings().setInt("tutorial", 1);
    app.settings().setInt("LevelNumber", level);
    commando::addBuildScenes(app.scenes(), app.configuration());
    app.scenes().openNow(scene);
    for (int frame = 0; frame < 60 * 15 && !app.world().find("Instruction Panel"); ++frame) app.frame();
    engine::GameObject* ok = app.world().find("OK Button");
    if (!ok) {
        state.SkipWithError("the mission's briefing did not come");
        return false;
    }
    const engine::Rect& r = ok->getComponent<engine::Image>()->rect;
    engine::clickAt({r.x + r.width / 2, r.y + r.height / 2});
    return true;
}

// A mission in play: jungle mission 0 ("hut testing") past its cut-scene and briefing.
void windowFrameJungleMission(benchmark::State& state) {
    frameTimes(state, [&state](engine::App& app) { openInPlay(app, state, "hut testing", 0); });
}
BENCHMARK(windowFrameJungleMission)->Arg(0)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// A fight in a desert mission (the train, "desert testing" mission 1) past its briefing, the player
// holding the trigger: muzzle flashes, tracers, impacts and their particles over the mission's view.
void windowFrameDesertFight(benchmark::State& state) {
    frameTimes(state, [&state](engine::App& app) {
        if (openInPlay(app, state, "desert testing", 1)) app.input().press(engine::Key::LeftControl);  // "Fire", held
    });
}
BENCHMARK(windowFrameDesertFight)->Arg(0)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
