#pragma once

#include "app/command_line.h"

namespace commando {

// `commando play`: the game in a desktop window, or the headless run where no display is.
void addPlayCommand(CLI::App& commando, CommandRun& chosen);

}  // namespace commando
