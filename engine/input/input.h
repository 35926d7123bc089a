#pragma once

#include <array>
#include <functional>  // std::less
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"
#include "engine/math/vector.h"

namespace engine {

// Keys, mouse buttons, virtual buttons, axes and the pointer as the game sees them in one frame.
// A front end (the scenario runner, the autoplay bot, later a window) feeds events between frames;
// sampleFrame(), at the start of every frame, applies them so that a press is seen going down in
// exactly one frame and a release going up in exactly one frame.
//
// Game code asks the running app's input through the static get... functions
// (Input::getKeyDown(Key::Z)); the instance functions answer the same questions for one Input.
class Input {
public:
    static constexpr int mouseButtonCount = 3;  // 0 left, 1 right, 2 middle
    // "Mouse X" and "Mouse Y" per canvas pixel of pointer movement.
    static constexpr float mouseAxisScale = 0.1f;
    // Virtual buttons, each of which the touch controls can also hold (see buttonHeld).
    static constexpr int virtualButtonCount = 7;

    // Feeding, between frames.
    void press(Key key);
    void release(Key key);
    // Down in the next frame, up in the one after.
    void tap(Key key);
    void pressMouse(int button);
    void releaseMouse(int button);
    // The pointer moves to this canvas position (1280 x 720, origin top-left).
    void movePointer(Vector2 position);

    // The on-screen touch controls: hold or let go of a virtual button by name, push the move stick
    // ("Horizontal" and "Vertical", each -1..1) and drag the look area (canvas pixels, as the pointer
    // moves, added to "Mouse X" and "Mouse Y"). Like the keys, they take effect at the next frame.
    void pressTouchButton(std::string_view name);
    void releaseTouchButton(std::string_view name);
    void setTouchStick(Vector2 direction);
    void addTouchLook(Vector2 canvasPixels);

    // The start of a frame: applies what was fed since the last one. A control changes at most once
    // per frame; a further change of it waits for the next frame.
    void sampleFrame();

    // This input's state in the current frame.
    bool held(Key key) const;
    bool wentDown(Key key) const;
    bool wentUp(Key key) const;
    bool mouseHeld(int button) const;
    bool mouseWentDown(int button) const;
    bool mouseWentUp(int button) const;
    // Virtual buttons: "Fire" (left mouse button or LeftControl), "Jump" (Space), "Aim" (right mouse
    // button), "Reload" (R), "Grenade" (G), "Heal" (H), "Switch Weapon" (Tab), each also held by its
    // touch control. Held while any of their controls is held; down or up when one of them went down
    // or up this frame.
    bool buttonHeld(std::string_view name) const;
    bool buttonWentDown(std::string_view name) const;
    bool buttonWentUp(std::string_view name) const;
    // The same, from a virtual button's key and touch control alone, its mouse button aside (for a
    // mouse press that the interface took).
    bool buttonHeldBesidesMouse(std::string_view name) const;
    bool buttonWentDownBesidesMouse(std::string_view name) const;
    // "Horizontal" (A/D and the left/right arrows) and "Vertical" (S/W and the down/up arrows): -1, 0
    // or 1 from the keys, plus the touch stick, within -1..1. "Mouse X" and "Mouse Y": the pointer's movement this frame, scaled, positive right and up.
    // An unknown name reads 0 (and buttons false), with one error line per name.
    float axis(std::string_view name) const;
    Vector2 pointer() const { return pointer_; }
    Vector2 pointerDelta() const { return pointerDelta_; }
    // "Mouse X" and "Mouse Y" from the touch controls' look area alone, without the pointer's moves.
    Vector2 touchLookAxes() const { return Vector2{touchLook_.x, -touchLook_.y} * mouseAxisScale; }
    bool cursorIsLocked() const { return cursorLocked_; }
    void lockCursor(bool locked) { cursorLocked_ = locked; }
    // The front end holds the cursor for the view (a window locks it in a mission, whatever the game
    // asked): a mouse press then aims at the view, not at what lies under the game's pointer.
    bool cursorIsCaptured() const { return cursorCaptured_; }
    void captureCursor(bool captured) { cursorCaptured_ = captured; }

    // The running app's input. Outside a run (no App is current) it throws NoCurrentRun:
    // there is no stand-in to fall back on.
    static Input& current();
    static void setCurrent(Input* input);

    // Shorthands for game code: the running app's input.
    static bool getKey(Key key) { return current().held(key); }
    static bool getKeyDown(Key key) { return current().wentDown(key); }
    static bool getKeyUp(Key key) { return current().wentUp(key); }
    static bool getMouseButton(int button) { return current().mouseHeld(button); }
    static bool getMouseButtonDown(int button) { return current().mouseWentDown(button); }
    static bool getMouseButtonUp(int button) { return current().mouseWentUp(button); }
    static bool getButton(std::string_view name) { return current().buttonHeld(name); }
    static bool getButtonDown(std::string_view name) { return current().buttonWentDown(name); }
    static bool getButtonUp(std::string_view name) { return current().buttonWentUp(name); }
    static float getAxis(std::string_view name) { return current().axis(name); }
    static Vector2 mousePosition() { return current().pointer(); }
    static bool cursorLocked() { return current().cursorIsLocked(); }
    static void setCursorLocked(bool locked) { current().lockCursor(locked); }

private:
    // Keys first, then the mouse buttons, then the touch controls of the virtual buttons.
    static constexpr int controlCount = keyCount + mouseButtonCount + virtualButtonCount;
    struct Change {
        int control;
        bool down;
    };

    void queue(int control, bool down);
    int touchControl(std::string_view button) const;
    bool anyOf(std::string_view button, const std::array<bool, controlCount>& state, bool withMouse = true) const;
    // Logs an unknown virtual button or axis name once.
    void reportUnknown(std::string_view what, std::string_view name) const;

    std::array<bool, controlCount> held_{}, wentDown_{}, wentUp_{};
    std::vector<Change> queued_;
    Vector2 pointer_, nextPointer_, pointerDelta_;
    Vector2 touchStick_, nextTouchStick_, touchLook_, nextTouchLook_;
    bool cursorLocked_ = false;
    bool cursorCaptured_ = false;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
