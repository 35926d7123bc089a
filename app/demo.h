#pragma once

#include <ostream>

#include "engine/run/app.h"

namespace commando {

// A headless run of the demo scene: the loading screen fills its bar under a pulsing highlight,
// beside the ad facade, until the scene at build index 2 replaces it. Prints the log lines as they
// come and one status line per second of game time. Returns the exit status.
int runDemo(engine::AppOptions options, std::ostream& out);

}  // namespace commando
