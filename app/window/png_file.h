#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace commando::window {

// Writes width x height pixels of red, green, blue, alpha bytes, rows top first, as a PNG file.
// Returns "" on success, else what went wrong (a partly written file is removed).
std::string writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace commando::window
