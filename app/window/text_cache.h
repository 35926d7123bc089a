#pragma once

#include <map>
#include <string>
#include <tuple>

#include <SDL2/SDL_ttf.h>

#include "app/window/gl.h"
#include "engine/ui/text.h"

namespace commando::window {

// Texts turned into pictures by SDL_ttf, white on clear so that drawing tints them, packed into one
// atlas texture together with a white patch for plain fills: the whole interface draws from one
// texture, in few draw calls. A text not used in a frame is forgotten at its end; when the atlas
// fills up, it starts over empty at the end of the frame (a text that found no room is drawn from
// the next frame on).
class TextCache {
public:
    static constexpr int atlasSize = 2048;

    struct Placement {
        bool found = false;
        int width = 0, height = 0;   // pixels
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // where it lies in the atlas
    };

    // Opens the font file; without it texts are not drawn (fontReady() is false), fills still are.
    explicit TextCache(std::string fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool fontReady() const { return ready_; }
    GLuint texture() const { return atlas_; }
    // Atlas coordinates of a white pixel.
    static constexpr float whiteU = 2.0f / atlasSize, whiteV = 2.0f / atlasSize;
    // The text at pixelSize, wrapped to wrapWidth pixels and aligned within its lines; not found for
    // an empty text, without the font, or while the atlas has no room.
    Placement get(const std::string& text, int pixelSize, int wrapWidth, engine::TextAlignment alignment);
    void endFrame();
    // Whether a text found no room; startOver() then empties the atlas (after what was drawn from it
    // has been drawn).
    bool full() const { return full_; }
    void startOver() { clear(); }

    // The first of the usual places that holds the DejaVu sans font, or "" when none does.
    static std::string findFont();

private:
    struct Entry {
        Placement placement;
        bool used = false;
    };
    TTF_Font* font(int pixelSize);
    void clear();

    std::string fontPath_;
    bool started_ = false;  // this cache started SDL_ttf
    bool ready_ = false;
    GLuint atlas_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, int>, Entry> entries_;
    // Shelf packing: texts fill a row left to right; a new row starts under the tallest of the last.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
};

}  // namespace commando::window
