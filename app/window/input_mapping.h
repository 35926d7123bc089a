#pragma once

#include <optional>

#include <SDL2/SDL.h>

#include "app/window/canvas_viewport.h"
#include "app/window/ui_renderer.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/math/vector.h"

namespace engine {
class App;
class ScrollView;
class Selectable;
}  // namespace engine

namespace commando::window {

// The engine key a physical key gives (by position, so WASD stays WASD on any layout), or none.
std::optional<engine::Key> keyForScancode(SDL_Scancode scancode);
// The engine's mouse button (0 left, 1 right, 2 middle) for an SDL button, or none.
std::optional<int> mouseButtonFor(Uint8 sdlButton);

// Turns the window's mouse and keyboard events into the engine's input, between frames.
// Keys and mouse buttons go to the engine's input layer as they come. With the cursor free, the
// pointer follows the mouse on the canvas and the left button operates the interface through the
// engine's pointer queries: a button or toggle acts when released over the one it went down on, a
// slider follows the pointer while held, a scroll view scrolls with the wheel or a drag. With the
// cursor locked (the game asks for it in a mission) the mouse's movement turns the view and the wheel
// switches weapons (up as E, down as Q).
class WindowInput {
public:
    // Canvas pixels one wheel notch scrolls a scroll view by.
    static constexpr float wheelStep = 40;

    void handle(const SDL_Event& event, engine::App& app, const CanvasViewport& viewport);

    engine::Vector2 pointer() const { return pointer_; }
    // The hover and pressed looks for the current pointer.
    PointerLook look() const;
    // F9 went down since the last call.
    bool takeCaptureRequest();

private:
    void pressLeft(engine::App& app);
    void releaseLeft();
    void movedWhileHeld(engine::Vector2 delta);
    void scroll(engine::ScrollView& view, engine::Vector2 canvasDelta);

    engine::Vector2 pointer_{640, 360};
    bool leftHeld_ = false;
    bool captureRequested_ = false;
    engine::Ref<engine::Selectable> pressed_;
    engine::Ref<engine::ScrollView> dragged_;
};

}  // namespace commando::window
