/*
 * Renders each text once with SDL_ttf, copies the picture into a shared atlas texture and answers
 * repeated requests from a map keyed by text, size, wrap width and alignment. Pictures fill
 * shelves from left to right and top to bottom, and room is not given back singly: only clear
 * frees it, for the whole atlas at once. get is called while a frame is built and endFrame after
 * its drawing, since endFrame may empty the atlas. Construction, destruction and whatever writes
 * to the atlas need a current OpenGL context.
 */
#include "app/window/text_cache.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace commando::window {

namespace {
// whiteU and whiteV point two pixels in, the middle of this square, so the pixels around that
// point are white too.
constexpr int whitePatch = 4;  // the white square in the atlas's top-left corner
constexpr int padding = 1;     // clear pixels between texts, so filtering never bleeds
}  // namespace

TextCache::TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {
    // SDL_ttf counts its starts: each cache starts it once and stops it once, so a second cache
    // (a test's beside the window's) does not close the fonts of the other.
    started_ = !fontPath_.empty() && TTF_Init() == 0;
    // Opening one size tests that the file is a usable font; the opened size stays in fonts_ for
    // later texts.
    ready_ = started_ && font(14) != nullptr;
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlasSize, atlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    clear();
}

TextCache::~TextCache() {
    glDeleteTextures(1, &atlas_);
    // Fonts must be closed before TTF_Quit. A null entry is a size that failed to open.
    for (auto& [size, open] : fonts_)
        if (open) TTF_CloseFont(open);
    if (started_) TTF_Quit();
}

// Placements handed out earlier no longer match the atlas after this, so it must wait until what
// uses them is drawn.
void TextCache::clear() {
    entries_.clear();
    full_ = false;
    std::vector<unsigned char> white(whitePatch * whitePatch * 4, 255);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, whitePatch, whitePatch, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // The first shelf starts beside the patch, at x = 5, and is already 4 high, so the second
    // starts at y = 5 or lower and cannot cover the patch.
    shelfX_ = whitePatch + padding;
    shelfY_ = 0;
    shelfHeight_ = whitePatch;
}

std::string TextCache::findFont() {
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(path)) return path;
    return "";
}

TTF_Font* TextCache::font(int pixelSize) {
    auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    // A failed open is stored as null as well, so the file is not tried again for each text of
    // that size.
    fonts_[pixelSize] = opened;
    return opened;
}

TextCache::Placement TextCache::get(const std::string& text, int pixelSize, int wrapWidth, engine::TextAlignment alignment) {
    if (!ready_ || text.empty() || pixelSize < 1) return {};
    auto key = std::make_tuple(text, pixelSize, wrapWidth, static_cast<int>(alignment));
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        found->second.used = true;
        return found->second.placement;
    }
    // After one text found no room, new ones wait for the atlas to start over; those already
    // stored are still answered above.
    if (full_) return {};
    TTF_Font* open = font(pixelSize);
    if (!open) return {};
    // The alignment belongs to the font, which texts of the same size share, so it is set before
    // every rendering.
    TTF_SetFontWrappedAlign(open, alignment == engine::TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : alignment == engine::TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                              : TTF_WRAPPED_ALIGN_LEFT);
    // A width of 0 makes SDL_ttf break only at the text's own newlines; negative widths are
    // treated the same.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(open, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered) return {};
    // Bytes red, green, blue, alpha in memory, as OpenGL's RGBA reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    int w = rgba->w, h = rgba->h;
    // With shelfX_ at 2000, a text 100 wide would end at 2100, past 2048; if the shelf is 30 high
    // at y = 0, the text goes to x = 0, y = 31.
    if (shelfX_ + w > atlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + padding;
        shelfHeight_ = 0;
    }
    if (w > atlasSize || shelfY_ + h > atlasSize) {
        full_ = true;
        SDL_FreeSurface(rgba);
        return {};
    }
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The surface's rows may be longer than its picture, so OpenGL is told their length in pixels.
    // It goes back to 0 afterwards, or later uploads would be read with this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_FreeSurface(rgba);
    constexpr float size = atlasSize;
    Placement placement{true, w, h, static_cast<float>(shelfX_) / size, static_cast<float>(shelfY_) / size,
                        static_cast<float>(shelfX_ + w) / size, static_cast<float>(shelfY_ + h) / size};
    shelfX_ += w + padding;
    shelfHeight_ = std::max(shelfHeight_, h);
    entries_[key] = Entry{placement, true};
    return placement;
}

void TextCache::endFrame() {
    if (full_) {
        clear();
        return;
    }
    // This forgets only the entry, not its pixels: the same text asked for later is rendered again
    // into a new place.
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, entry] : entries_) entry.used = false;
}

}  // namespace commando::window
