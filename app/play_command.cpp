/*
 * Declares the play subcommand and turns its parsed options into a run. The parser fills a shared
 * WindowOptions; when the command executes, a copy of it is completed with the data folder,
 * configuration and remote settings and passed to runWindow. A run without a display falls back to
 * the autoplay bot, except when a picture was asked for, which then fails with status 1.
 */
#include "app/play_command.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/autoplay/autoplay_run.h"
#include "app/window/play_window.h"

namespace commando {

namespace {
// A share of the resolution: a number from 0.25 to 1, in one short line when it is not.
std::string shareOfResolution(const std::string& text) {
    // strtod stops at the first character it cannot use, so end must meet the end of the text:
    // "0.5x" is refused. Empty text needs its own test, since there start and end coincide. The
    // range is written as a negated condition so that NaN, for which both comparisons are false,
    // is refused too.
    const char* start = text.c_str();
    char* end = nullptr;
    const double share = std::strtod(start, &end);
    if (text.empty() || end != start + text.size() || !(share >= 0.25 && share <= 1)) return "SHARE must be a number from 0.25 to 1";
    return "";
}
}  // namespace

void addPlayCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* play = commando.add_subcommand("play", "the game in a desktop window (headless where no display is)");
    play->footer(playHelp);
    // Shared, because the parser writes into it and the callback reads it after this function has
    // returned.
    auto window = std::make_shared<WindowOptions>();
    play->add_option("--width", window->width, "the window's width in pixels (default 1280)")
        ->type_name("PIXELS")
        ->check(CLI::Range(1, 16384));
    play->add_option("--height", window->height, "the window's height in pixels (default 720)")
        ->type_name("PIXELS")
        ->check(CLI::Range(1, 16384));
    CLI::Option* frames = play->add_option("--capture-after", window->captureAfterFrames,
                                           "draw that many frames, save the last as the --capture file, close")
                              ->type_name("FRAMES")
                              ->check(CLI::PositiveNumber);
    play->add_option("--capture", window->capturePath, "the PNG file the --capture-after frame is saved to")
        ->type_name("FILE")
        ->needs(frames);
    // Named by its text, so it must come after --capture is added. With the needs above, either
    // option without the other is a bad command line.
    frames->needs("--capture");
    play->add_option("--audio-out", window->audioOut, "also write what the window plays to this WAV file")->type_name("FILE");
    play->add_flag("--mute", window->mute, "start silent: no sound for this run (the stored \"Sound\" stays as it is)");
    play->add_option("--render-scale", window->renderScale,
                     "draw the 3D world at this share of the window's resolution, the interface at full "
                     "(default: chosen from the time a frame takes, full for a capture)")
        ->type_name("SHARE")
        ->check(shareOfResolution);
    play->add_option("--record", window->recordPath, "record the session into this file, for commando replay")->type_name("FILE");
    play->callback([&chosen, window] {
        chosen = [window](const CommandContext& context) {
            // A copy, so that the fields set below leave the parsed options as they were.
            WindowOptions options = *window;
            engine::AppOptions app = context.options.appOptions(context.err);
            options.dataDirectory = app.dataDirectory;
            options.configuration = app.configuration;
            options.remoteSettings = app.remoteSettings;
            options.out = &context.out;
            // A picture needs a window: without one there is nothing to play instead.
            if (options.captureAfterFrames) {
                const int status = runWindow(options);
                if (status != windowUnavailable) return status;
                context.err << "commando play: no picture is captured to " << options.capturePath.string()
                            << ": there is no window\n";
                return 1;
            }
            // Without a display the bot plays the campaign on the same saved progress.
            options.headlessFallback = [&context, options] {
                // The enclosing lambda holds context by reference and must run before this command
                // returns; its options are a copy taken before headlessFallback was assigned.
                autoplay::AutoplayOptions headless;
                headless.dataDirectory = options.dataDirectory;
                headless.configuration = options.configuration;
                headless.remoteSettings = options.remoteSettings;
                return autoplay::runAutoplay(headless, context.out, context.err);
            };
            return runWindow(options);
        };
    });
}

}  // namespace commando
