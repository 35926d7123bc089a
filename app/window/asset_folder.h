#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace commando::window {

// A folder of the game's data files (sounds, models, textures): assets/SUB beside the executable,
// else the one of the source tree the build came from; none when neither is there.
std::optional<std::filesystem::path> findAssetFolder(std::string_view sub);

}  // namespace commando::window
