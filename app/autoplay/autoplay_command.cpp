#include "app/autoplay/autoplay_command.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "app/autoplay/autoplay_run.h"

namespace commando {

namespace {

struct AutoplayChoices {
    bool fresh = false;
    std::uint32_t seed = 1;
    double missionTimeCap = 900;
};

}  // namespace

void addAutoplayCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* autoplay = commando.add_subcommand(
        "autoplay", "a bot plays the campaign as a player would, on the saved progress; a line per mission");
    auto choices = std::make_shared<AutoplayChoices>();
    autoplay->add_flag("--fresh", choices->fresh, "play on a throw-away store in memory, not the saved progress");
    autoplay->add_option("--seed", choices->seed, "the seed of the bot's and the game's random draws (default 1)")
        ->type_name("N");
    autoplay->add_option("--mission-cap", choices->missionTimeCap,
                         "game seconds the bot gives one mission, all attempts, before it leaves (default 900)")
        ->type_name("SECONDS")
        ->check(CLI::PositiveNumber);
    autoplay->footer("Exit status: 0 the campaign was played to its end, 1 the bot stopped before it.");
    autoplay->callback([&chosen, choices] {
        chosen = [choices](const CommandContext& context) {
            engine::AppOptions app = context.options.appOptions(context.err);
            autoplay::AutoplayOptions options;
            options.seed = choices->seed;
            if (!choices->fresh) options.dataDirectory = app.dataDirectory;
            options.configuration = app.configuration;
            options.remoteSettings = app.remoteSettings;
            options.missionTimeCap = choices->missionTimeCap;
            return autoplay::runAutoplay(options, context.out, context.err);
        };
    });
}

}  // namespace commando
