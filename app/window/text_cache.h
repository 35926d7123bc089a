#pragma once

#include <map>
#include <string>
#include <tuple>

#include <SDL2/SDL_ttf.h>

#include "app/window/gl.h"
#include "engine/ui/text.h"

namespace commando::window {

// Texts turned into textures by SDL_ttf, white on clear so that drawing tints them. A texture not
// used in a frame is freed at the end of it, so changing texts (a timer) do not pile up.
class TextCache {
public:
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        bool used = false;
    };

    // Opens the font file; without it texts are not drawn (fontReady() is false).
    explicit TextCache(std::string fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool fontReady() const { return ready_; }
    // The text at pixelSize, wrapped to wrapWidth pixels and aligned within its lines; none (id 0) for
    // an empty text or without the font.
    const Texture& get(const std::string& text, int pixelSize, int wrapWidth, engine::TextAlignment alignment);
    void endFrame();

    // The first of the usual places that holds the DejaVu sans font, or "" when none does.
    static std::string findFont();

private:
    TTF_Font* font(int pixelSize);

    std::string fontPath_;
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, int>, Texture> textures_;
    Texture none_;
};

}  // namespace commando::window
