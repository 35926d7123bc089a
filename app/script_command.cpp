/*
 * Declares the script subcommand and prepares its run without starting it. Parsing the command
 * line fills a shared ScriptOptions, and the callback then only stores a function in chosen. When
 * that function is called with a context, it adds the general options to a copy and passes it to
 * runScripts.
 */
#include "app/script_command.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "app/script/script_runner.h"

namespace commando {

void addScriptCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* script = commando.add_subcommand(
        "script", "run scenario files against the game, each a fresh run (an in-memory store unless --data-dir)");
    // Shared because the options write into its fields during parsing, after this function has
    // returned; the callback's copy of the pointer keeps it alive.
    auto options = std::make_shared<ScriptOptions>();
    script->add_option("--seed", options->seed, "the random generator's seed of every run (default 1)")
        ->type_name("N");
    script->add_option("FILE", options->files, "scenario files, in order; - reads standard input")
        ->required()
        ->type_name("FILE");
    script->footer("Exit status: 0 every check passed, 1 a check failed, 2 a file could not run.");
    // chosen is captured by reference, so it must still exist when the command line is parsed.
    script->callback([&chosen, options] {
        chosen = [options](const CommandContext& context) {
            ScriptOptions run = *options;
            // Only a folder named on the command line: otherwise each run has a store of its own in memory.
            run.dataDirectory = context.options.dataDirectory;
            run.configFile = context.options.configFile;
            run.remoteSettings = context.options.remoteAssignments;
            return runScripts(run, context.out, context.err);
        };
    });
}

}  // namespace commando
