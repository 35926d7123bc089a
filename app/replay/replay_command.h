#pragma once

#include "app/command_line.h"

namespace commando {

// `commando replay FILE [--until SECONDS] [--window] [--shots DIR]`: a session recorded by
// `commando play --record FILE`, replayed.
void addReplayCommand(CLI::App& commando, CommandRun& chosen);

}  // namespace commando
