#include "app/autoplay/autoplay_run.h"

#include <chrono>

#include "app/autoplay/bot.h"
#include "engine/core/log.h"
#include "engine/run/app.h"
#include "engine/text/date_time.h"
#include "scenes/build_scenes.h"

namespace commando::autoplay {

namespace {
// A throw-away store starts every run on the same day, so that the same seed plays the same way.
constexpr long long freshRunDay = 1798070400;  // 2026-12-24 00:00:00
}  // namespace

int runAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();
    engine::AppOptions appOptions;
    appOptions.seed = options.seed;
    appOptions.dataDirectory = options.dataDirectory;
    appOptions.configuration = options.configuration;
    appOptions.remoteSettings = options.remoteSettings;
    if (!options.dataDirectory) appOptions.deviceClockStart = engine::DateTime::fromUnixSeconds(freshRunDay);
    engine::App app(std::move(appOptions));
    const auto printError = [&out](const engine::Log::Line& line) {
        if (line.level == engine::Log::Level::Error) out << "error: " << line.text << "\n";
    };
    // The start's lines came before anyone listened (the stored settings open with the run).
    for (const engine::Log::Line& line : app.log().lines()) printError(line);
    app.log().setEcho(printError);
    if (options.dataDirectory && !app.settings().persistent()) {
        // Played on, the campaign's progress would be lost when the run ends.
        err << "commando: the data folder " << options.dataDirectory->string() << " cannot hold the stored settings\n";
        return 1;
    }
    addBuildScenes(app.scenes(), app.configuration());
    app.scenes().openNow(0);

    BotSettings settings;
    settings.seed = options.seed;
    settings.missionTimeCap = options.missionTimeCap;
    settings.style = options.style;
    settings.attempts = options.attempts;
    Bot bot(app, settings, out);
    bot.playCampaign();

    if (options.printWallTime) {
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
        bot.report.wallTime(wall.count());
    }
    return bot.campaignComplete ? 0 : 1;
}

}  // namespace commando::autoplay
