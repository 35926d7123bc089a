// Any text as an inspector path over the demo's start-up scene: read, reached, and written back
// with what it read. Nothing may crash, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/run/app.h"
#include "engine/core/field_paths.h"
#include "scenes/build_scenes.h"
#include "scenes/component_index.h"

namespace {

engine::App& demoRun() {
    static std::unique_ptr<engine::App> app = [] {
        auto made = std::make_unique<engine::App>();
        commando::addBuildScenes(made->scenes(), made->configuration());
        made->scenes().openNow(0);
        made->frame();
        return made;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::App& app = demoRun();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto path = engine::parsePath(text);
    if (!path) return 0;
    engine::Inspector inspector(app.world(), &commando::componentIndex());
    engine::Inspector::Result read = inspector.read(*path);
    (void)inspector.reach(*path);
    if (read.ok()) (void)inspector.write(*path, read.value);
    // Values of every kind at the same place, so that conversions meet every field type.
    for (const engine::Value& value : {engine::Value(1), engine::Value(0.5f), engine::Value(true),
                                       engine::Value("1, 2, 3"), engine::Value("RGBA(1, 0, 0, 1)")})
        (void)inspector.write(*path, value);
    return 0;
}
