// Costs of the scenario runner: resolving deep inspector paths (a file of 10,000 expect lines, and
// one pre-parsed path), and what the runner adds to a frame of the demo's start-up scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_run.h"
#include "app/script/script_runner.h"
#include "engine/run/app.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_paths.h"
#include "engine/ui/text.h"
#include "scenes/build_scenes.h"
#include "scenes/component_index.h"

using namespace engine;

namespace {

// A record of a component, as a reward row or a weapon slot is.
struct Row {
    int value = 0;
    Ref<Text> label;
    void listFields(FieldList& fields) {
        fields.add("value", value);
        fields.add("label", label);
    }
};

// A chain of components, each with a list of records.
class Link : public Component {
    ENGINE_COMPONENT(Link)
public:
    Ref<Link> next;
    std::vector<Row> rows;
    int depth = 0;
    float weight = 0.5f;
    std::string title;
    void listFields(FieldList& fields) override {
        fields.add("depth", depth);
        fields.add("weight", weight);
        fields.add("title", title);
        fields.add("next", next);
        fields.add("rows", rows);
    }
};

// A scene of 200 labelled objects, then a chain of three links whose last rows point at labels.
struct DeepScene {
    DeepScene() {
        registry.add<Link>("bench");
        registry.add<Text>("ui");
        app.scenes().add("deep", 0, [](Scene&) {});
        app.scenes().openNow("deep");
        std::vector<Text*> labels;
        for (int i = 0; i < 200; ++i) {
            Text& text = app.world().createObject("label " + std::to_string(i)).addComponent<Text>();
            text.text = "label " + std::to_string(i);
            labels.push_back(&text);
        }
        Link* previous = nullptr;
        for (int i = 0; i < 3; ++i) {
            Link& link = app.world().createObject("link " + std::to_string(i)).addComponent<Link>();
            link.depth = i;
            for (int r = 0; r < 5; ++r) link.rows.push_back(Row{r, *labels[static_cast<std::size_t>(r * 40)]});
            if (previous) previous->next = link;
            previous = &link;
        }
        app.frame();
    }
    App app;
    ComponentRegistry registry;
};

// The deep paths: a named target past 200 objects, two references, a list, a record, a reference to
// a widget and its text.
const std::vector<std::string> deepLines = {
    R"(expect Link@"link 0".next.next.rows[4].label.text "label 160")",
    R"(expect Link.next.next.rows[2].value 2)",
    R"(expect Link#2.next.rows[3].label.exists true)",
    R"(expect Link.next.weight 0.5)",
};

// One file of 10,000 expect lines on deep paths, parsed and resolved line by line: time per line.
void expectLines(benchmark::State& state) {
    DeepScene scene;
    std::string file;
    for (int i = 0; i < 10000; ++i) file += deepLines[static_cast<std::size_t>(i) % deepLines.size()] + "\n";
    std::ostringstream out;
    commando::ScriptTally tally;
    commando::ScriptRun run(scene.app, scene.registry, "bench.scenario", out, tally);
    for (auto _ : state) {
        std::istringstream text(file);
        if (!commando::runScriptLines(run, text)) state.SkipWithError("a line could not run");
    }
    if (tally.failed != 0 || tally.passed != 10000 * static_cast<int>(state.iterations()))
        state.SkipWithError(("expect lines failed: " + out.str().substr(0, 200)).c_str());
    state.counters["per_line"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(expectLines)->Unit(benchmark::kMillisecond);

// One parsed deep path read through the inspector: its target found by a walk of the scene each time
// (range 0), or kept as the runner keeps it over consecutive expect lines (range 1).
void resolvePath(benchmark::State& state) {
    DeepScene scene;
    Inspector inspector(scene.app.world(), &scene.registry);
    inspector.keepTargets(state.range(0) == 1);
    InspectorPath path = *parsePath(R"(Link@"link 0".next.next.rows[4].label.text)");
    for (auto _ : state) {
        Inspector::Result read = inspector.read(path);
        benchmark::DoNotOptimize(read);
        if (!read.ok()) state.SkipWithError(read.reason.c_str());
    }
}
BENCHMARK(resolvePath)->Arg(0)->Arg(1);

constexpr int framesPerIteration = 60;  // one second

// The demo's start-up scene, built again whenever it loads the scene at build index 2 (every 20 s),
// so that frames can run for as long as a benchmark needs.
std::unique_ptr<App> demoRun() {
    auto app = std::make_unique<App>();
    for (commando::BuildScene& scene : commando::buildList(app->configuration()))
        if (scene.buildIndex == 0) {
            app->scenes().add("loading demo", 0, scene.build);
            app->scenes().add("loading demo again", 2, scene.build);
        }
    app->scenes().openNow(0);
    app->frame();
    return app;
}

benchmark::Counter perFrame(benchmark::State& state) {
    return benchmark::Counter(framesPerIteration * static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A second of frames of the demo's start-up scene with nothing around them.
void bareFrames(benchmark::State& state) {
    std::unique_ptr<App> app = demoRun();
    for (auto _ : state) app->runFrames(framesPerIteration);
    state.counters["per_frame"] = perFrame(state);
}
BENCHMARK(bareFrames);

// The same second run by the runner: one `frames 60` line (range 0), sixty `frames 1` lines (1), or
// an `until` that reads a path before every frame and never matches (2).
void runnerFrames(benchmark::State& state) {
    std::string lines;
    if (state.range(0) == 0) lines = "frames 60\n";
    if (state.range(0) == 1)
        for (int i = 0; i < framesPerIteration; ++i) lines += "frames 1\n";
    if (state.range(0) == 2) lines = "until LoadingScript.loadingToggle[0].rect.width 27 1\n";
    std::unique_ptr<App> app = demoRun();
    std::ostringstream out;
    commando::ScriptTally tally;
    commando::ScriptRun run(*app, commando::componentIndex(), "bench.scenario", out, tally);
    for (auto _ : state) {
        std::istringstream text(lines);
        if (!commando::runScriptLines(run, text)) state.SkipWithError("a line could not run");
        out.str("");
    }
    if (state.range(0) == 2 && tally.failed != static_cast<int>(state.iterations()))
        state.SkipWithError("until did not time out");
    state.counters["per_frame"] = perFrame(state);
}
BENCHMARK(runnerFrames)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
