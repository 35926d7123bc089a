#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

// A PNG read back as red, green, blue, alpha bytes, rows top first; width 0 when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    static Picture read(const std::filesystem::path& file) {
        Picture picture;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
        image.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            png_image_free(&image);
            return picture;
        }
        picture.width = static_cast<int>(image.width);
        picture.height = static_cast<int>(image.height);
        picture.rgba = std::move(pixels);
        return picture;
    }

    struct Pixel {
        int r, g, b;
    };
    Pixel at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Whether a pixel is within tolerance of a colour given in 0..1 components.
    bool near(int x, int y, float r, float g, float b, int tolerance = 4) const {
        Pixel p = at(x, y);
        auto close = [tolerance](int have, float want) { return std::abs(have - static_cast<int>(want * 255.0f + 0.5f)) <= tolerance; };
        return close(p.r, r) && close(p.g, g) && close(p.b, b);
    }
};
