#pragma once

#include <string_view>
#include <vector>

#include "app/script/script_parser.h"
#include "app/script/script_run.h"

namespace commando {

// A scenario command: its first word, and what it does with the words after it. A command whose
// stand-in comes later has no handler yet: it ends the file with a "not available" line.
struct ScriptCommand {
    using Handler = Step (*)(ScriptRun& run, const std::vector<Word>& arguments);
    std::string_view name;
    Handler handler;
    std::string_view comesWith;  // for a command without a handler: what brings it
};

// The command a line starts with, or nullptr.
const ScriptCommand* findScriptCommand(std::string_view name);

}  // namespace commando
