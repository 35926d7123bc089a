#pragma once

#include "app/command_line.h"

namespace commando {

// `commando autoplay [--fresh] [--seed N] [--mission-cap S] [--style STYLE] [--attempts N]`: the bot plays the campaign on the saved progress.
void addAutoplayCommand(CLI::App& commando, CommandRun& chosen);

}  // namespace commando
