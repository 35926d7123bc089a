#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace commando {

// The commando executable: parses its arguments and runs the chosen command. Returns the exit
// status: 0 done, 1 the command failed, 2 a bad command line (a message on err).
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace commando
