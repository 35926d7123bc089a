/*
 * Turns key, mouse and touch events into a per-frame picture of what is held, what went down and
 * what went up. Every control has one index into the shared state arrays: keys first, then mouse
 * buttons, then touch buttons. Feeding calls queue changes or store next values, and the queries
 * see none of it until sampleFrame() moves it into the current state, so that must run before a
 * frame's reads. Named buttons and axes are looked up in constant tables and answered from the
 * same arrays, with pointer and touch movement added for the axes.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/current_run.h"
#include "engine/core/log.h"

namespace engine {

namespace {

Input* currentInput = nullptr;

// Marks both an empty slot in the tables and an invalid key or button; it must be tested before
// indexing a state array.
constexpr int noControl = -1;

constexpr int keyControl(Key key) {
    int index = static_cast<int>(key);
    return index >= 0 && index < keyCount ? index : noControl;
}

// Mouse buttons follow the 60 keys, so button 0 is control 60 and button 2 is control 62; button 3
// gives noControl.
constexpr int mouseControl(int button) {
    return button >= 0 && button < Input::mouseButtonCount ? keyCount + button : noControl;
}

// Does no range check: virtualButton must be the button's own position in virtualButtons, 0 to 6,
// which gives controls 63 to 69.
constexpr int touchControl(int virtualButton) { return keyCount + Input::mouseButtonCount + virtualButton; }

// Up to three controls; unused slots hold noControl.
using Controls = std::array<int, 3>;

struct VirtualButton {
    std::string_view name;
    Controls controls;
};

// The third slot must hold the touch control, because Input::touchControl() reads it by position.
// The array size is fixed by virtualButtonCount, which also sizes the state arrays.
constexpr VirtualButton virtualButtons[Input::virtualButtonCount] = {
    {"Fire", {mouseControl(0), keyControl(Key::LeftControl), touchControl(0)}},
    {"Jump", {keyControl(Key::Space), noControl, touchControl(1)}},
    {"Aim", {mouseControl(1), noControl, touchControl(2)}},
    {"Reload", {keyControl(Key::R), noControl, touchControl(3)}},
    {"Grenade", {keyControl(Key::G), noControl, touchControl(4)}},
    {"Heal", {keyControl(Key::H), noControl, touchControl(5)}},
    {"Switch Weapon", {keyControl(Key::Tab), noControl, touchControl(6)}},
};

struct KeyAxis {
    std::string_view name;
    Controls negative, positive;
};

constexpr KeyAxis keyAxes[] = {
    {"Horizontal", {keyControl(Key::A), keyControl(Key::LeftArrow), noControl},
     {keyControl(Key::D), keyControl(Key::RightArrow), noControl}},
    {"Vertical", {keyControl(Key::S), keyControl(Key::DownArrow), noControl},
     {keyControl(Key::W), keyControl(Key::UpArrow), noControl}},
};

template <std::size_t N>
bool anyHeld(const Controls& controls, const std::array<bool, N>& state) {
    return std::any_of(controls.begin(), controls.end(),
                       [&](int c) { return c != noControl && state[static_cast<std::size_t>(c)]; });
}

template <std::size_t N>
bool stateOf(int control, const std::array<bool, N>& state) {
    return control != noControl && state[static_cast<std::size_t>(control)];
}

}  // namespace

Input& Input::current() { return currentOf(currentInput, "Input::current()"); }
void Input::setCurrent(Input* input) { currentInput = input; }

void Input::queue(int control, bool down) {
    // Invalid controls stop here, so sampleFrame() can index the arrays without checking.
    if (control != noControl) queued_.push_back(Change{control, down});
}

void Input::press(Key key) { queue(keyControl(key), true); }
void Input::release(Key key) { queue(keyControl(key), false); }

void Input::tap(Key key) {
    // The release is a second change of the same key, so sampling holds it back one frame.
    press(key);
    release(key);
}

void Input::pressMouse(int button) {
    if (mouseControl(button) == noControl) logError("Input: there is no mouse button " + std::to_string(button));
    queue(mouseControl(button), true);
}

void Input::releaseMouse(int button) {
    if (mouseControl(button) == noControl) logError("Input: there is no mouse button " + std::to_string(button));
    queue(mouseControl(button), false);
}

void Input::movePointer(Vector2 position) { nextPointer_ = position; }

// Takes the touch control from the button's table row. Inside the members this hides the free
// function of the same name, which takes a number.
int Input::touchControl(std::string_view button) const {
    for (int i = 0; i < virtualButtonCount; ++i)
        if (virtualButtons[i].name == button) return virtualButtons[i].controls[2];
    reportUnknown("button", button);
    return noControl;
}

void Input::pressTouchButton(std::string_view name) { queue(touchControl(name), true); }
void Input::releaseTouchButton(std::string_view name) { queue(touchControl(name), false); }

void Input::setTouchStick(Vector2 direction) {
    // Each axis is clamped by itself, so a diagonal of (1, 1) stays as it is.
    nextTouchStick_ = {std::clamp(direction.x, -1.0f, 1.0f), std::clamp(direction.y, -1.0f, 1.0f)};
}

// Adds up, unlike the stick and the pointer, where the last value fed before the frame wins.
void Input::addTouchLook(Vector2 canvasPixels) { nextTouchLook_ = nextTouchLook_ + canvasPixels; }

void Input::sampleFrame() {
    // Cleared first because the loop below also uses these two arrays to tell which controls have
    // already changed this frame.
    wentDown_.fill(false);
    wentUp_.fill(false);
    std::vector<Change> waiting;
    for (const Change& change : queued_) {
        auto i = static_cast<std::size_t>(change.control);
        // One change per control per frame. After press, release, press of one key, this frame
        // takes the press, the next the release and the third the second press; waiting keeps them
        // in order.
        if (wentDown_[i] || wentUp_[i]) {
            waiting.push_back(change);
            continue;
        }
        // A repeated press of a held key, or a release of one that is up, is dropped and gives no
        // new edge.
        if (held_[i] == change.down) continue;
        held_[i] = change.down;
        (change.down ? wentDown_ : wentUp_)[i] = true;
    }
    queued_ = std::move(waiting);
    // Must come before pointer_ is overwritten. Several moves between frames count as their net
    // movement.
    pointerDelta_ = nextPointer_ - pointer_;
    pointer_ = nextPointer_;
    touchStick_ = nextTouchStick_;
    touchLook_ = nextTouchLook_;
    // Look movement belongs to one frame, so it starts again from zero; the stick is a position
    // and stays until it is set again.
    nextTouchLook_ = {};
}

bool Input::held(Key key) const { return stateOf(keyControl(key), held_); }
bool Input::wentDown(Key key) const { return stateOf(keyControl(key), wentDown_); }
bool Input::wentUp(Key key) const { return stateOf(keyControl(key), wentUp_); }
bool Input::mouseHeld(int button) const { return stateOf(mouseControl(button), held_); }
bool Input::mouseWentDown(int button) const { return stateOf(mouseControl(button), wentDown_); }
bool Input::mouseWentUp(int button) const { return stateOf(mouseControl(button), wentUp_); }

// The state array passed in decides the question: held, went down or went up. Each control counts
// alone, so releasing the mouse while LeftControl is held makes "Fire" go up and still be held in
// the same frame.
bool Input::anyOf(std::string_view button, const std::array<bool, controlCount>& state, bool withMouse) const {
    for (const VirtualButton& b : virtualButtons) {
        if (b.name != button) continue;
        // A copy, so that the mouse slots can be blanked without touching the constant table.
        Controls controls = b.controls;
        if (!withMouse)
            for (int& c : controls)
                if (c >= keyCount && c < keyCount + mouseButtonCount) c = noControl;
        return anyHeld(controls, state);
    }
    reportUnknown("button", button);
    return false;
}

bool Input::buttonHeld(std::string_view name) const { return anyOf(name, held_); }
bool Input::buttonWentDown(std::string_view name) const { return anyOf(name, wentDown_); }
bool Input::buttonWentUp(std::string_view name) const { return anyOf(name, wentUp_); }
bool Input::buttonHeldBesidesMouse(std::string_view name) const { return anyOf(name, held_, false); }
bool Input::buttonWentDownBesidesMouse(std::string_view name) const { return anyOf(name, wentDown_, false); }

float Input::axis(std::string_view name) const {
    for (const KeyAxis& a : keyAxes)
        if (a.name == name) {
            // Opposite directions cancel out: A and D together give 0, while A with LeftArrow
            // still gives -1.
            float keys = (anyHeld(a.positive, held_) ? 1.0f : 0.0f) - (anyHeld(a.negative, held_) ? 1.0f : 0.0f);
            float stick = name == "Horizontal" ? touchStick_.x : touchStick_.y;
            // The clamp keeps keys and stick together within one full push: D with the stick at
            // 0.5 gives 1, and D with the stick at -0.4 gives 0.6.
            return std::clamp(keys + stick, -1.0f, 1.0f);
        }
    // Canvas y grows downwards; the axis is positive upwards.
    if (name == "Mouse X") return (pointerDelta_.x + touchLook_.x) * mouseAxisScale;
    // A pointer that moved 20 pixels up has a y delta of -20, which reads as 2.
    if (name == "Mouse Y") return -(pointerDelta_.y + touchLook_.y) * mouseAxisScale;
    reportUnknown("axis", name);
    return 0;
}

void Input::reportUnknown(std::string_view what, std::string_view name) const {
    // insert() reports whether the text is new, so a name queried every frame is logged once per
    // Input. The kind is part of the text, so a button and an axis of the same name are reported
    // separately.
    if (reported_.insert(std::string(what) + " " + std::string(name)).second)
        logError("Input: there is no " + std::string(what) + " named \"" + std::string(name) + "\"");
}

}  // namespace engine
