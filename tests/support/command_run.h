#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

// The commando executable run in the test's process: its exit status and what it wrote.
struct CommandOutcome {
    int status;
    std::string out, err;
};

inline CommandOutcome runCommando(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = commando::runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}
