#pragma once

#include <ostream>

#include "app/command_line.h"
#include "engine/run/app.h"

namespace commando {

// A headless run of the demo scene: the loading screen fills its bar under a pulsing highlight,
// beside the ad facade, until the scene at build index 2 replaces it. Prints the log lines as they
// come (those of the start too, such as a damaged settings file moved aside) and one status line per
// second of game time. A data folder whose settings cannot be used at all stops it before the first
// frame with a message on err. Returns the exit status.
int runDemo(engine::AppOptions options, std::ostream& out, std::ostream& err);

// `commando demo`.
void addDemoCommand(CLI::App& commando, CommandRun& chosen);

}  // namespace commando
