#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/run/app.h"

namespace CLI {
class App;
}

namespace commando {

// The options every command shares, as the command line gave them.
struct GlobalOptions {
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::filesystem::path> configFile;
    std::vector<std::string> remoteAssignments;  // each a valid NAME=VALUE

    // --data-dir, else $XDG_DATA_HOME/commando, else ~/.local/share/commando.
    std::filesystem::path dataFolder() const;
    // The options of an app run on the data folder: the configuration file (--config, else
    // commando.conf in the data folder when there is one; each line it cannot use is told on err), its
    // remote settings, and the command line's remote settings over them.
    engine::AppOptions appOptions(std::ostream& err) const;
};

// What a command has when it runs.
struct CommandContext {
    const GlobalOptions& options;
    std::ostream& out;
    std::ostream& err;
};

// A chosen command, run once the whole command line is parsed; returns the exit status.
using CommandRun = std::function<int(const CommandContext&)>;

// Each command adds itself to the executable's parser as a subcommand with its own options and
// arguments, and when the parse chooses it, sets chosen to what it runs. Adding a command is one
// such function and one line in the table of command_line.cpp.
using AddCommand = void (*)(CLI::App& commando, CommandRun& chosen);

// The commando executable: parses its arguments and runs the chosen command. Returns the exit
// status: 0 done, 1 the command failed, 2 a bad command line (one line on err).
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace commando
