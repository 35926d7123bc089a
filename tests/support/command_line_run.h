#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

// What a command line run in-process printed and returned.
struct CommandOutcome {
    int status;
    std::string out, err;
};

inline CommandOutcome runInProcess(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = commando::runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}
