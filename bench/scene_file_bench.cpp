// Loading a scene file of 5,000 objects: building the objects from the parsed file, writing their
// fields through the field lists, resolving the references and activating the scene (what a scene
// change costs: the game parses its files once, when the run reads the build list); parsing the
// text; and the memory the loaded scene and the parsed document hold.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "engine/run/app.h"
#include "engine/scene_file/scene_file.h"
#include "engine/scene_file/scene_file_reader.h"
#include "scenes/build_scenes.h"

using namespace engine;

namespace {

constexpr int groups = 100, segmentsPerGroup = 49;  // 100 + 4,900 objects

// 100 groups, each with a loading bar whose list points at its 49 segments: toggles with a placement
// and a rectangle each.
std::string bigSceneText() {
    std::string text = R"({"scene": "big", "objects": [)";
    for (int g = 0; g < groups; ++g) {
        const std::string group = "Group " + std::to_string(g);
        std::string refs, children;
        for (int s = 0; s < segmentsPerGroup; ++s) {
            const std::string segment = "Segment " + std::to_string(s);
            refs += (s ? ", \"" : "\"") + group + "/" + segment + "\"";
            children += std::string(s ? ", " : "") + R"({"name": ")" + segment + R"(", "transform": {"position": [)" +
                        std::to_string(s) + R"(, 0, 0]}, "components": [{"class": "Toggle", "fields": {"rect": {"x": )" +
                        std::to_string(40 + 30 * s) + R"(, "y": 600, "width": 26, "height": 20}}}]})";
        }
        text += std::string(g ? ", " : "") + R"({"name": ")" + group + R"(", "components": [{"class": "LoadingScript", )" +
                R"("fields": {"loadingToggle": [)" + refs + "]}}], \"children\": [" + children + "]}";
    }
    return text + "]}";
}

std::size_t bytesInUse() { return mallinfo2().uordblks; }

void loadSceneFile(benchmark::State& state) {
    App app;
    const std::string text = bigSceneText();
    const SceneFileReader reader = commando::sceneFileReader(app.configuration());
    const auto parsed = parseSceneFile("big.json", text);
    int errors = 0;
    app.scenes().add("empty", 0, [](Scene&) {});
    app.scenes().add("big", 1, [&](Scene& scene) { errors += reader.build(*parsed, scene); });
    app.scenes().openNow("empty");
    std::size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.scenes().openNow("empty");
        const std::size_t before = bytesInUse();
        state.ResumeTiming();
        app.scenes().openNow("big");
        state.PauseTiming();
        held = bytesInUse() - before;
        state.ResumeTiming();
    }
    if (errors) state.SkipWithError("the scene file gave error lines");
    if (app.world().objects().size() != groups * (segmentsPerGroup + 1)) state.SkipWithError("not every object was built");
    state.counters["objects"] = static_cast<double>(app.world().objects().size());
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["held_bytes"] = static_cast<double>(held);
}
BENCHMARK(loadSceneFile)->Unit(benchmark::kMillisecond);

// The parse alone, and the memory of the parsed document.
void parseSceneFileText(benchmark::State& state) {
    App app;
    const std::string text = bigSceneText();
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = bytesInUse();
        auto parsed = parseSceneFile("big.json", text);
        held = bytesInUse() - before;
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["document_bytes"] = static_cast<double>(held);
}
BENCHMARK(parseSceneFileText)->Unit(benchmark::kMillisecond);

}  // namespace
