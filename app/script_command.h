#pragma once

#include "app/command_line.h"

namespace commando {

// `commando script [--seed N] FILE...`: scenario files, each one fresh app run.
void addScriptCommand(CLI::App& commando, CommandRun& chosen);

}  // namespace commando
