#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace commando::window {

// A folder of the game's data files (sounds, models, textures): assets/SUB beside the executable,
// else the one of the source tree the build came from; none when neither is there.
std::optional<std::filesystem::path> findAssetFolder(std::string_view sub);

// The file a scene's asset name is kept in: lower case, anything but letters and digits as "_",
// then the extension ("Damage Arrow", ".png" -> "damage_arrow.png").
std::string assetFileName(std::string_view name, std::string_view extension);

}  // namespace commando::window
