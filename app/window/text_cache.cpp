#include "app/window/text_cache.h"

#include <filesystem>

namespace commando::window {

TextCache::TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {
    ready_ = !fontPath_.empty() && (TTF_WasInit() || TTF_Init() == 0) && font(14) != nullptr;
}

TextCache::~TextCache() {
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
    for (auto& [size, open] : fonts_)
        if (open) TTF_CloseFont(open);
    if (TTF_WasInit()) TTF_Quit();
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
    fonts_[pixelSize] = opened;
    return opened;
}

const TextCache::Texture& TextCache::get(const std::string& text, int pixelSize, int wrapWidth,
                                         engine::TextAlignment alignment) {
    if (!ready_ || text.empty() || pixelSize < 1) return none_;
    auto key = std::make_tuple(text, pixelSize, wrapWidth, static_cast<int>(alignment));
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        found->second.used = true;
        return found->second;
    }
    Texture& texture = textures_[key];
    texture.used = true;
    TTF_Font* open = font(pixelSize);
    if (!open) return texture;
    TTF_SetFontWrappedAlign(open, alignment == engine::TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : alignment == engine::TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                              : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(open, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered) return texture;
    // Bytes red, green, blue, alpha in memory, as OpenGL's RGBA reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return texture;
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture.width = rgba->w;
    texture.height = rgba->h;
    SDL_FreeSurface(rgba);
    return texture;
}

void TextCache::endFrame() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        }
    }
}

}  // namespace commando::window
