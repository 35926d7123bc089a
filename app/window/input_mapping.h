#pragma once

#include <optional>
#include <vector>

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

namespace kit {
class TouchControls;
}

namespace commando::window {

// The engine key a physical key gives (by position, so WASD stays WASD on any layout), or none.
std::optional<engine::Key> keyForScancode(SDL_Scancode scancode);
// The engine's mouse button (0 left, 1 right, 2 middle) for an SDL button, or none.
std::optional<int> mouseButtonFor(Uint8 sdlButton);

// Turns the window's mouse and keyboard events into the engine's input, between frames.
// Keys and mouse buttons go to the engine's input layer as they come. With the cursor free, the
// pointer follows the mouse on the canvas and the left button operates the interface through the
// engine's pointer queries: a button or toggle acts when released over the one it went down on, a
// slider (of a widget or of the immediate-mode GUI) follows the pointer while held, a scroll view
// scrolls with the wheel or a drag, and the touch controls take the press as a finger (a held
// button stays held until release, the stick and the look area follow the drag). A left press the
// interface takes is not the game's left button; in a mission the free cursor is a finger, so a
// left press nothing takes does nothing. With the cursor locked (the game asks for it, or a mission
// is in play: its touch controls show, time runs, no panel covers the view, and Left Alt has not
// freed the cursor) the mouse's movement turns the view, the left button fires and the wheel
// switches weapons (up as E, down as Q). The game's
// pointer follows the cursor, except in a mission: there it moves only with the cursor locked, by the
// mouse's movement, so that freeing the cursor, working the on-screen controls and locking it again
// never turns the view.
class WindowInput {
public:
    // Canvas pixels one wheel notch scrolls a scroll view by.
    static constexpr float wheelStep = 40;
    // The finger the mouse is to the touch controls.
    static constexpr int mouseFinger = 0;
    // Frees and locks the cursor again in a mission. Not Tab: the game's "Switch Weapon" has that.
    static constexpr SDL_Scancode freeCursorKey = SDL_SCANCODE_LALT;

    void handle(const SDL_Event& event, engine::App& app, const CanvasViewport& viewport);
    // Works out whether the cursor is locked from the game's wish and whether a mission is in play;
    // lets go of what the left button held, in the interface and in the game, when that changes,
    // and tells the engine's input (a captured cursor: a press is the trigger, wherever the game's
    // pointer drifted). Whether it is locked.
    bool followLock(engine::App& app);
    bool locked() const { return locked_; }

    engine::Vector2 pointer() const { return pointer_; }
    // The hover and pressed looks for the current pointer.
    PointerLook look() const;
    // F9 went down since the last call.
    bool takeCaptureRequest();

    // Canvas pixels of pinch (the two fingers' distance growing) that take the sniper's zoom slider
    // from one end to the other.
    static constexpr float pinchSpan = 400;

private:
    // A finger, with SDL's touch-to-mouse off (the browser): its own touch on the on-screen
    // controls, so that one thumb moves while the other looks or fires; or, off the controls, the
    // pointer, working the interface as the left button does (one such finger at a time). Two
    // fingers on the look area pinch the sniper's zoom.
    struct Finger {
        SDL_FingerID id;
        int touch = 0;          // the touch controls' number for it; 0: it is the pointer
        bool onLook = false;    // it began on the look area
        engine::Vector2 point;  // on the canvas
        engine::Ref<kit::TouchControls> controls;
    };
    void handleFinger(const SDL_TouchFingerEvent& event, engine::App& app, const CanvasViewport& viewport);
    void pinch(engine::App& app);

    // Whether the interface took the press.
    bool pressLeft();
    void releaseLeft();
    void movedWhileHeld(engine::Vector2 delta);
    // Ends what a left press holds on the interface, without a click.
    void letGo();
    void scroll(engine::ScrollView& view, engine::Vector2 canvasDelta);

    engine::Vector2 pointer_{640, 360};  // the cursor on the canvas
    engine::Vector2 gamePointer_;        // the pointer the game is told of; where the engine's starts
    bool leftHeld_ = false;
    bool leftToGame_ = false;  // the left press went to the game as its mouse button
    bool captureRequested_ = false;
    bool locked_ = false;
    bool inMission_ = false;  // the scene is a mission's, with the player's touch controls
    bool freed_ = false;  // the free-cursor key freed the cursor while the controls show
    engine::Ref<engine::Selectable> pressed_;
    engine::Ref<engine::ScrollView> dragged_;
    engine::Ref<kit::TouchControls> touching_;
    std::optional<engine::Rect> guiSlider_;  // the immediate-mode slider held
    std::vector<Finger> fingers_;
    int nextTouch_ = 1;                        // the next finger's number (0 is the mouse's)
    float pinchDistance_ = 0;                  // the two look fingers' distance at the last move
};

}  // namespace commando::window
