#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/window/gl.h"

namespace commando::window {

// The game's pictures as OpenGL textures, by the names materials, images and sprites give them: the
// texture "wood_planks" is wood_planks.png in the folder (RGBA or RGB; repeating, mipmapped). Each
// file is read the first time its name is asked for; a missing or damaged one is told in one error
// line and that name draws plain from then on. Needs a current OpenGL context.
class TextureCache {
public:
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        bool cutout = false;  // some pixels are see-through: drawn with its clear parts left out
    };

    // none: no textures folder, so every name is missing.
    explicit TextureCache(std::optional<std::filesystem::path> folder);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The textures folder: assets/textures beside the executable, else the source tree's.
    static std::optional<std::filesystem::path> findFolder();

    // The texture of that name; none for an empty name or a missing or damaged file.
    const Texture* find(const std::string& name);
    // A one-pixel white texture, for what has no texture of its own.
    GLuint white() const { return white_; }

private:
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, std::optional<Texture>> loaded_;  // none: the file failed
    GLuint white_ = 0;
};

}  // namespace commando::window
