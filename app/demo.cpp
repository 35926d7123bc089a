/*
 * Runs the demo without a window. An engine app is built from the given options, its log is
 * printed, the loading scene is opened, and frames are stepped until the active scene has build
 * index 2 or the frame limit is spent. The status lines are read from the live world between
 * frames. The subcommand's callback only stores the run in chosen, so the options are resolved
 * when the chosen command executes, not while the arguments are parsed.
 */
#include "app/demo.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <string>

#include "engine/run/app.h"
#include "engine/text/format.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "frontend/loading_screen.h"
#include "kit/ads/ad_sdk.h"
#include "scenes/build_scenes.h"
#include "services/ad_placement.h"

namespace commando {

namespace {

// Ends a demo that would never reach its scene (it cannot, but a broken build should not hang).
constexpr int frameLimit = 60 * 60;

std::string statusLine(engine::App& app) {
    int lit = 0;
    // Without a LoadingScript in the world the count stays 0, and empty toggle slots count as
    // unlit.
    if (auto* loading = app.world().findObjectOfType<LoadingScript>())
        for (auto& toggle : loading->loadingToggle) lit += toggle && toggle->isOn() ? 1 : 0;
    // Adding a half before the cast rounds to the nearest second: 2.6 s prints as 3.
    std::string line = engine::decimal(static_cast<int>(engine::Time::time() + 0.5f)) + " s: " +
                       engine::decimal(lit) + " of " + engine::decimal(LoadingScript::segmentCount) + " segments lit";
    if (engine::GameObject* play = app.world().find("PlayButton"))
        if (auto* group = play->getComponent<engine::CanvasGroup>())
            line += ", highlight at " + engine::fixedNoDecimals(group->alpha * 100.0f) + "%";
    line += kit::AdSdk::current().bannerShown(kit::AdPosition::TopCenter) ? ", top banner shown" : "";
    return line;
}

}  // namespace

int runDemo(engine::AppOptions options, std::ostream& out, std::ostream& err) {
    // Copied first, because the options are moved into the app on the next line.
    const auto dataDirectory = options.dataDirectory;
    engine::App app(std::move(options));
    const auto print = [&out](const engine::Log::Line& line) {
        out << (line.level == engine::Log::Level::Error ? "error: " : "log: ") << line.text << "\n";
    };
    // The lines the start wrote before anyone listened (the stored settings open with the run).
    for (const engine::Log::Line& line : app.log().lines()) print(line);
    app.log().setEcho(print);
    if (dataDirectory && !app.settings().persistent()) {
        err << "commando: the data folder " << dataDirectory->string()
            << " cannot hold the stored settings\n";
        return 1;
    }
    addBuildScenes(app.scenes(), app.configuration());
    app.scenes().openNow("loading demo");
    AdsScript::RemoveTopCenterBanner();
    AdsScript::ShowTopCenterBanner();

    // The added half keeps a quotient such as 59.99 from being cut down to 59.
    const int framesPerSecond = static_cast<int>(1.0f / app.clock().frameTime + 0.5f);
    // Counting from 1 puts the first status line after a full second: at 60 frames per second,
    // after frame 60.
    for (int frame = 1; frame <= frameLimit; ++frame) {
        app.frame();
        // Tested before the status line, so the frame that brings the scene in prints only this
        // result.
        if (app.scenes().active().buildIndex() == 2) {
            out << "Scene " << app.scenes().active().name() << " (build index 2) loaded after "
                << engine::shortestFloat(std::round(engine::Time::time() * 100.0f) / 100.0f) << " s of game time\n";
            return 0;
        }
        if (frame % framesPerSecond == 0) out << statusLine(app) << "\n";
    }
    out << "The demo did not reach build index 2\n";
    return 1;
}

void addDemoCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* demo = commando.add_subcommand(
        "demo", "headless demo: the loading screen, a pulsing highlight and the ad facade");
    demo->callback([&chosen] {
        chosen = [](const CommandContext& context) {
            return runDemo(context.options.appOptions(context.err), context.out, context.err);
        };
    });
}

}  // namespace commando
