#pragma once

#include "app/command_line.h"

namespace commando {

// `commando shots DIR`: every screen of the game drawn in a window and saved as PNG files in DIR.
void addShotsCommand(CLI::App& commando, CommandRun& chosen);

}  // namespace commando
