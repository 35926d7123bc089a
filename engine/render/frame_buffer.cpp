/*
 * Stores the frame as one flat byte array, four bytes per pixel, row after row. Resizing discards
 * the old picture, and colours are converted between floats and bytes on the way in and out.
 */
#include "engine/render/frame_buffer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_services.h"

namespace engine {

namespace {
// Clamping first keeps out-of-range colours from wrapping round in the byte; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

FrameBuffer::FrameBuffer(int width, int height) { resize(width, height); }

FrameBuffer& FrameBuffer::current() { return RunServices::current().get<FrameBuffer>(); }

void FrameBuffer::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // Widened before multiplying, so a large size does not overflow int.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    clear(Color::black());
}

void FrameBuffer::clear(Color color) {
    const std::uint8_t rgba[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(rgba, rgba + 4, pixels_.begin() + static_cast<long>(i));
}

void FrameBuffer::setPixel(int x, int y, Color color) {
    if (!inside(x, y)) return;
    // In a picture 1280 wide, pixel (2, 1) starts at byte (1280 + 2) × 4 = 5128.
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    p[0] = channel(color.r);
    p[1] = channel(color.g);
    p[2] = channel(color.b);
    p[3] = channel(color.a);
}

Color FrameBuffer::pixel(int x, int y) const {
    if (!inside(x, y)) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
