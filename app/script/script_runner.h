#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace commando {

// What `commando script` is given.
struct ScriptOptions {
    // The stored settings' folder; none: a fresh in-memory store for every file.
    std::optional<std::filesystem::path> dataDirectory;
    std::uint32_t seed = 1;
    // Scenario files, in order; "-" reads standard input.
    std::vector<std::string> files;
    // The configuration file (none: the defaults) and remote settings as NAME=VALUE over its own.
    std::optional<std::filesystem::path> configFile;
    std::vector<std::string> remoteSettings;
    // Where "-" reads from (standard input unless a test gives another).
    std::istream* standardInput = nullptr;
};

// Runs each file as one fresh app run and prints every log line as it comes ("log: ...",
// "error: ..."), every failed check and every line that cannot run ("FILE:LINE: ..."), and last
// "N passed, N failed". Returns 0 when every check passed, 1 when one failed, 2 when a file could
// not run (or be read).
int runScripts(const ScriptOptions& options, std::ostream& out, std::ostream& err);

class ScriptRun;
// Runs the lines of one file against the run's app, in order; whether every line could run.
bool runScriptLines(ScriptRun& run, std::istream& text);

}  // namespace commando
