#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"

namespace engine {

// The picture of the current frame, 8-bit RGBA rows from the top. Headless it stays as it was last
// cleared (opaque black at first); the window front end fills it with what it drew.
class FrameBuffer {
public:
    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;

    FrameBuffer() : FrameBuffer(defaultWidth, defaultHeight) {}
    FrameBuffer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Resizes (sizes below 1 become 1) and clears to opaque black.
    void resize(int width, int height);
    void clear(Color color);

    // Pixels outside the picture read as clear and are not written.
    void setPixel(int x, int y, Color color);
    Color pixel(int x, int y) const;

    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* data() { return pixels_.data(); }
    int stride() const { return width_ * 4; }

    // The running app's.
    static FrameBuffer& current();

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
