/*
 * Checks a picture's byte count, then has libpng's simplified API write it, turning failure into a
 * message.
 */
#include "app/window/png_file.h"

#include <png.h>

#include <cstdio>
#include <system_error>

namespace commando::window {

std::string writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Widened before multiplying, so the product is not computed in int; 2 x 3 pixels need 24
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return "the picture's size does not match its pixels";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Stride 0 means rows packed without gaps.
    if (png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) return "";
    std::string message = image.message;
    png_image_free(&image);
    // A failed removal does not throw, so the write's own error is still returned.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return "cannot write " + file.string() + ": " + message;
}

}  // namespace commando::window
