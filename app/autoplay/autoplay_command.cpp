/*
 * Adds the autoplay subcommand to the command line and turns its options into one bot run. Parsing
 * fills a shared block of choices, with the time cap and the style checked as text on the way in.
 * The subcommand's callback plays nothing itself: it stores a function in the caller's CommandRun.
 * When that function is called with a context, it builds the run's options and returns the exit
 * status of runAutoplay.
 */
#include "app/autoplay/autoplay_command.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/autoplay/autoplay_run.h"
#include "app/autoplay/bot_style.h"

namespace commando {

namespace {

struct AutoplayChoices {
    bool fresh = false;
    std::uint32_t seed = 1;
    double missionTimeCap = 900;
    std::string style = "skilled";
    int attempts = 0;
};

// A time cap in seconds: a finite number above 0, in one short line when it is not.
std::string secondsAboveZero(const std::string& text) {
    // strtod leaves end at the first character it could not use, so "90s" stops short of the
    // text's end and is refused. It also accepts "inf" and "nan", which is why the finite test is
    // needed. An empty result tells CLI11 that the value is good.
    const char* start = text.c_str();
    char* end = nullptr;
    const double seconds = std::strtod(start, &end);
    if (text.empty() || end != start + text.size() || !std::isfinite(seconds) || seconds <= 0)
        return "SECONDS must be a number above 0";
    return "";
}

std::string knownStyle(const std::string& name) {
    return autoplay::styleNamed(name) ? "" : "STYLE must be skilled, passive or rush";
}

}  // namespace

void addAutoplayCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* autoplay = commando.add_subcommand(
        "autoplay", "a bot plays the campaign as a player would, on the saved progress; a line per mission");
    // The options write into these fields during parsing, after this function has returned. The
    // callback and the stored run each hold a copy of the pointer, which keeps the fields alive
    // until then.
    auto choices = std::make_shared<AutoplayChoices>();
    autoplay->add_flag("--fresh", choices->fresh, "play on a throw-away store in memory, not the saved progress");
    autoplay->add_option("--seed", choices->seed, "the seed of the bot's and the game's random draws (default 1)")
        ->type_name("N");
    autoplay->add_option("--mission-cap", choices->missionTimeCap,
                         "game seconds the bot gives one mission, all attempts, before it leaves (default 900)")
        ->type_name("SECONDS")
        ->check(secondsAboveZero);
    autoplay->add_option("--style", choices->style,
                         "how the bot plays: skilled (a good player, the default), passive (dismisses the briefing "
                         "and does nothing) or rush (runs at the objective shooting, never taking cover)")
        ->type_name("STYLE")
        ->check(knownStyle);
    autoplay->add_option("--attempts", choices->attempts,
                         "attempts the bot gives one mission before it leaves for the menu (default 0: as many as "
                         "the game-time cap allows)")
        ->type_name("N")
        ->check(CLI::Range(0, 1000000));
    autoplay->footer("Exit status: 0 the campaign was played to its end, 1 the bot stopped before it.");
    autoplay->callback([&chosen, choices] {
        chosen = [choices](const CommandContext& context) {
            engine::AppOptions app = context.options.appOptions(context.err);
            autoplay::AutoplayOptions options;
            options.seed = choices->seed;
            // With --fresh the directory stays unset, and runAutoplay takes that as the sign for a
            // store in memory with a fixed start day.
            if (!choices->fresh) options.dataDirectory = app.dataDirectory;
            options.configuration = app.configuration;
            options.remoteSettings = app.remoteSettings;
            options.missionTimeCap = choices->missionTimeCap;
            // The check on --style has already refused unknown names, so the fallback only
            // satisfies the optional.
            options.style = autoplay::styleNamed(choices->style).value_or(autoplay::BotStyle::Skilled);
            options.attempts = choices->attempts;
            return autoplay::runAutoplay(options, context.out, context.err);
        };
    });
}

}  // namespace commando
