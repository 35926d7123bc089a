#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps its files (the stored settings): $XDG_DATA_HOME/commando, else
// $HOME/.local/share/commando. The app's --data-dir flag overrides it.
std::filesystem::path defaultDataDirectory();

}  // namespace engine
