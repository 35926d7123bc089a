/*
 * Loads PNG files by name on first request and keeps each as an OpenGL texture until the cache is
 * destroyed. find turns the name into a file, readPng decodes it, the alpha values decide the
 * cutout flag and upload makes the texture with mipmaps. Failures are remembered as well, so a bad
 * file is read and logged once. Construction, destruction and first requests need a current OpenGL
 * context.
 */
#include "app/window/texture_cache.h"

#include <png.h>

#include <cstdint>
#include <system_error>
#include <vector>

#include "app/window/asset_folder.h"
#include "engine/core/log.h"

namespace commando::window {

namespace {

// The picture's pixels as red, green, blue, alpha bytes, rows top first; "" or what is wrong.
std::string readPng(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        std::string why = image.message;
        png_image_free(&image);
        return "is not a readable PNG (" + why + ")";
    }
    // Set between the two reads, this makes libpng convert grey, palette or other pictures to four
    // bytes a pixel; PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGBA;
    // The upper bound also keeps the pixel buffer to 8192 * 8192 * 4 bytes, 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        png_image_free(&image);
        return "has a size no texture can take";
    }
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return "is damaged (" + why + ")";
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return "";
}

GLuint upload(int width, int height, const std::uint8_t* rgba, bool mipmapped) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // The nearest of the smaller pictures rather than a blend of two: the software renderer
        // pays for every sample.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        // OpenGL's default filter expects mipmaps, and a texture without them would count as
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

}  // namespace

TextureCache::TextureCache(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = upload(1, 1, white, false);
}

TextureCache::~TextureCache() {
    // Names that failed to load hold an empty optional and have no texture to delete.
    for (auto& [name, texture] : loaded_)
        if (texture) glDeleteTextures(1, &texture->id);
    glDeleteTextures(1, &white_);
}

std::optional<std::filesystem::path> TextureCache::findFolder() { return findAssetFolder("textures"); }

// Null means an empty name or a failed load. Other pointers stay good for the cache's life,
// because a std::map does not move its entries as it grows.
const TextureCache::Texture* TextureCache::find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto found = loaded_.find(name);
    if (found != loaded_.end()) return found->second ? &*found->second : nullptr;
    // The empty slot is made before loading, so each early return below leaves it behind as the
    // mark of a failure, and the next request stops at the lookup above.
    std::optional<Texture>& slot = loaded_[name];
    // Without a folder the path serves only the log message.
    const std::filesystem::path file = folder_ ? *folder_ / assetFileName(name, ".png") : std::filesystem::path("textures") / assetFileName(name, ".png");
    std::error_code error;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // The error code keeps exists from throwing; a path that cannot be checked counts as missing.
    std::string problem = folder_ && std::filesystem::exists(file, error) ? readPng(file, width, height, rgba) : "is missing";
    if (!problem.empty()) {
        engine::logError("texture file " + file.string() + " " + problem + "; what names \"" + name + "\" is drawn plain");
        return nullptr;
    }
    Texture texture;
    texture.width = width;
    texture.height = height;
    // Starts at the first pixel's alpha and steps a pixel at a time, stopping at the first one
    // under half: 127 makes the texture a cutout, 128 does not.
    for (std::size_t i = 3; i < rgba.size() && !texture.cutout; i += 4) texture.cutout = rgba[i] < 128;
    texture.id = upload(width, height, rgba.data(), true);
    slot = texture;
    return &*slot;
}

}  // namespace commando::window
