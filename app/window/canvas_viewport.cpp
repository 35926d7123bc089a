/*
 * Fits the fixed canvas into a window once, then maps points and rectangles between the two with
 * that one scale and offset.
 */
#include "app/window/canvas_viewport.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace commando::window {

namespace {
constexpr float canvasWidth = engine::Camera::screenWidth, canvasHeight = engine::Camera::screenHeight;
}  // namespace

CanvasViewport CanvasViewport::fit(int windowWidth, int windowHeight) {
    // At least 1 pixel each way keeps the scale above zero, since toCanvas divides by it.
    float width = static_cast<float>(std::max(windowWidth, 1)), height = static_cast<float>(std::max(windowHeight, 1));
    CanvasViewport viewport;
    viewport.scale = std::min(width / canvasWidth, height / canvasHeight);
    // A 1600 x 1200 window gives scale 1.25, offsetX 0 and offsetY 150.
    viewport.offsetX = (width - canvasWidth * viewport.scale) * 0.5f;
    viewport.offsetY = (height - canvasHeight * viewport.scale) * 0.5f;
    return viewport;
}

// Not clamped: a point over a bar lands outside the canvas.
engine::Vector2 CanvasViewport::toCanvas(engine::Vector2 windowPoint) const {
    return {(windowPoint.x - offsetX) / scale, (windowPoint.y - offsetY) / scale};
}

engine::Rect CanvasViewport::toWindow(const engine::Rect& r) const {
    return {offsetX + r.x * scale, offsetY + r.y * scale, r.width * scale, r.height * scale};
}

engine::Rect CanvasViewport::area() const { return toWindow({0, 0, canvasWidth, canvasHeight}); }

}  // namespace commando::window
