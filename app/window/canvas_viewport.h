#pragma once

#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace commando::window {

// Where the 1280 x 720 reference canvas sits in a window of any size: scaled as large as fits with
// its aspect kept, centred, with bars on the sides or above and below. Window pixels have their
// origin top-left, like the canvas.
struct CanvasViewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // window pixels left of and above the canvas

    static CanvasViewport fit(int windowWidth, int windowHeight);

    engine::Vector2 toCanvas(engine::Vector2 windowPoint) const;
    engine::Rect toWindow(const engine::Rect& canvasRect) const;
    // The canvas itself in window pixels.
    engine::Rect area() const;
};

}  // namespace commando::window
