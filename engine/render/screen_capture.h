#pragma once

#include <filesystem>

#include "engine/render/frame_buffer.h"

namespace engine {

// Writes the picture to a PNG file (8-bit RGBA), replacing one of that name. A file that cannot be
// written is an error line naming it; whether it was written.
bool writePng(const FrameBuffer& picture, const std::filesystem::path& file);

// Captures the running app's frame buffer as it stands into a PNG file.
bool captureScreenshot(const std::filesystem::path& file);

}  // namespace engine
