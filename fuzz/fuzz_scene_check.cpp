// Any text as a file given to `commando scene check`: parsed, its templates registered and copied,
// its build list read, its scene built over the game's components. Nothing may crash, hang or trip
// a sanitizer; bad data is only ever error lines.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "app/scene_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In a folder that does not exist, so that a build list's entries name no file on the disk.
    static const std::filesystem::path file = std::filesystem::temp_directory_path() / "commando-fuzz-no-folder" / "input.json";
    std::ostringstream out;
    (void)commando::checkSceneText(engine::AppOptions{}, file, std::string_view(reinterpret_cast<const char*>(data), size), out);
    return 0;
}
