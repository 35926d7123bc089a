#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

enum class FileRead { Read, Missing, Failed };

// Reads a whole regular file into content. Opens without blocking and checks the kind of what it
// opened, so a pipe or a device in the file's place is refused instead of waited on or read without
// end; a file over limit bytes is refused before it is read. Missing: nothing at that path (no word
// in problem). Failed: problem says why, as "it is a folder", "it is a FIFO", "it is a device",
// "it is larger than 64 MB" or the system's reason.
FileRead readRegularFile(const std::filesystem::path& file, std::string& content, std::string& problem,
                         std::size_t limit = std::numeric_limits<std::size_t>::max());

// What a file system entry of that mode (st_mode) is, for error lines: "a regular file", "a folder",
// "a FIFO", "a device", "a socket" or "a special file".
std::string_view fileKindName(unsigned mode);

}  // namespace engine
