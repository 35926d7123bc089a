/*
 * Runs the command line on the standard streams.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv) {
    // Skips argv[0], which would be parsed as a command.
    std::vector<std::string> args(argv + 1, argv + argc);
    return commando::runCommandLine(args, std::cout, std::cerr);
}
