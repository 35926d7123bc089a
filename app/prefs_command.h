#pragma once

#include "app/command_line.h"

namespace commando {

// `commando prefs get|set|set-text|delete|dump|reset ...`: reads and edits the stored settings of
// the data folder from the command line. Exit status: 0 done, 1 the settings could not be read or
// saved (the store's error lines on err), 2 a bad command line.
void addPrefsCommand(CLI::App& commando, CommandRun& chosen);

}  // namespace commando
