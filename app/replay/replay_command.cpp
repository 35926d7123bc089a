/*
 * Adds the replay subcommand to the command line and turns its parsed arguments into a deferred
 * call. Parsing fills a shared options object, and the subcommand's callback puts a CommandRun in
 * chosen; whoever runs chosen later starts runReplay with those options and gets its exit status.
 */
#include "app/replay/replay_command.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "app/replay/replayer.h"

namespace commando {

void addReplayCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* replay = commando.add_subcommand("replay", "replay a session recorded by play --record, headless or in a window");
    replay->footer(
        "Runs the session on an in-memory store seeded with the stored settings it started from, feeding\n"
        "each frame the recorded inputs. Every 10 s of game time it prints the scene and a digest of the\n"
        "game's state; at the end the scene, the stored settings that changed, the log's last lines and\n"
        "the digest. Exit status 1 when the replay departs from the recording (the frame and the first\n"
        "object that differs are named) or the file is another build's; a cut file is replayed up to its\n"
        "last whole frame.");
    // Shared because CLI11 writes into it through references after this function has returned; the
    // callback and the stored run each hold a copy of the pointer.
    auto options = std::make_shared<replay::ReplayOptions>();
    replay->add_option("FILE", options->file, "the recorded session")->required();
    replay->add_option("--until", options->untilSeconds, "stop after this many seconds of game time")
        ->type_name("SECONDS")
        ->check(CLI::NonNegativeNumber);
    replay->add_flag("--window", options->window, "show the replay in a window, at the recorded pace");
    replay->add_option("--shots", options->shotsFolder, "save a picture of each 10 s of game time in this folder (needs a display)")
        ->type_name("DIR");
    // Holds chosen by reference, so the caller's variable must outlive parsing.
    replay->callback([&chosen, options] {
        chosen = [options](const CommandContext& context) { return replay::runReplay(*options, context.out, context.err); };
    });
}

}  // namespace commando
