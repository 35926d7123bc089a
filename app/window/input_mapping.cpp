#include "app/window/input_mapping.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/run/app.h"
#include "engine/ui/button.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget.h"
#include "engine/ui/ui_query.h"
#include "kit/shooter/player_rig.h"
#include "kit/touch_controls/touch_controls.h"

namespace commando::window {

namespace {

using engine::Key;

engine::Selectable* selectableAt(engine::Vector2 point) {
    engine::Widget* widget = engine::widgetAt(point);
    return widget ? widget->gameObject().getComponentInParent<engine::Selectable>() : nullptr;
}

engine::ScrollView* scrollViewAt(engine::Vector2 point) {
    engine::Widget* widget = engine::widgetAt(point);
    return widget ? widget->gameObject().getComponentInParent<engine::ScrollView>() : nullptr;
}

// The touch controls whose control is the topmost widget under point.
kit::TouchControls* touchControlsAt(engine::Vector2 point) {
    engine::Widget* widget = engine::widgetAt(point);
    return widget ? widget->gameObject().getComponentInParent<kit::TouchControls>() : nullptr;
}

// The rectangle of the topmost slider of the last immediate-mode pass under point.
std::optional<engine::Rect> guiSliderAt(engine::Vector2 point) {
    const auto& drawn = engine::ImmediateGui::current().controls();
    for (auto c = drawn.rbegin(); c != drawn.rend(); ++c)
        if (c->kind == engine::ImmediateGui::Kind::HorizontalSlider && c->rect.contains(point)) return c->rect;
    return std::nullopt;
}

// Whether the scene is a mission's, and whether its touch controls show (the mission is in play).
struct MissionControls {
    bool inScene = false;  // the scene is a mission's: it has the player's touch controls, shown or not
    bool shown = false;
};

MissionControls missionControls(engine::App& app) {
    MissionControls found;
    for (kit::TouchControls* controls : app.world().findObjectsOfType<kit::TouchControls>(true)) {
        found.inScene = true;
        found.shown = found.shown || controls->isActiveAndEnabled();
    }
    return found;
}

// Whether a panel covers the view: the topmost widget at the canvas's centre is none of the touch
// controls and covers an eighth of the canvas or more (the cross hair there is no panel).
bool panelOverView() {
    const float width = engine::Camera::screenWidth, height = engine::Camera::screenHeight;
    const engine::Widget* top = engine::widgetAt({width / 2, height / 2});
    if (!top || top->gameObject().getComponentInParent<kit::TouchControls>()) return false;
    return top->rect.width * top->rect.height >= width * height / 8;
}

// The canvas area the widgets of a branch cover.
void extend(const engine::GameObject& object, bool& any, float& left, float& top, float& right, float& bottom) {
    if (!object.activeInHierarchy()) return;
    for (const engine::Widget* widget : object.getComponents<engine::Widget>()) {
        const engine::Rect& r = widget->rect;
        if (!any) left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
        left = std::min(left, r.x), top = std::min(top, r.y);
        right = std::max(right, r.x + r.width), bottom = std::max(bottom, r.y + r.height);
        any = true;
    }
    for (const engine::GameObject* child : object.children()) extend(*child, any, left, top, right, bottom);
}

}  // namespace

std::optional<Key> keyForScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL orders the digit row 1 to 9, then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        default: return std::nullopt;
    }
}

std::optional<int> mouseButtonFor(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

void WindowInput::handle(const SDL_Event& event, engine::App& app, const CanvasViewport& viewport) {
    engine::Input& input = app.input();
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            if (event.key.keysym.scancode == SDL_SCANCODE_F9) captureRequested_ = true;
            if (event.key.keysym.scancode == freeCursorKey) freed_ = !freed_;
            if (auto key = keyForScancode(event.key.keysym.scancode)) input.press(*key);
            break;
        case SDL_KEYUP:
            if (auto key = keyForScancode(event.key.keysym.scancode)) input.release(*key);
            break;
        case SDL_MOUSEMOTION: {
            if (locked_) {
                // The view turns by the mouse's own movement; the cursor stays where it is.
                gamePointer_ = gamePointer_ + engine::Vector2{static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)} *
                                                  (1.0f / viewport.scale);
                input.movePointer(gamePointer_);
                break;
            }
            engine::Vector2 before = pointer_;
            pointer_ = viewport.toCanvas({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            // With the cursor freed in a mission the mouse works the on-screen controls: the game's
            // pointer stays, or every move over them would turn the view.
            if (!inMission_) {
                gamePointer_ = pointer_;
                input.movePointer(gamePointer_);
            }
            if (leftHeld_) movedWhileHeld(pointer_ - before);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            auto button = mouseButtonFor(event.button.button);
            if (!button) break;
            if (*button != 0) {
                input.pressMouse(*button);
                break;
            }
            if (leftHeld_) break;
            leftHeld_ = true;
            bool taken = false;
            if (!locked_) {
                pointer_ = viewport.toCanvas({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                if (!inMission_) input.movePointer(gamePointer_ = pointer_);
                taken = pressLeft();
            }
            // In a mission the free cursor is a finger: a press nothing on screen takes does nothing.
            leftToGame_ = locked_ || (!taken && !inMission_);
            if (leftToGame_) input.pressMouse(0);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            auto button = mouseButtonFor(event.button.button);
            if (!button) break;
            if (*button != 0) {
                input.releaseMouse(*button);
                break;
            }
            if (!leftHeld_) break;
            if (!locked_) releaseLeft();
            letGo();
            if (leftToGame_) input.releaseMouse(0);
            leftHeld_ = leftToGame_ = false;
            break;
        }
        case SDL_MOUSEWHEEL: {
            float notches = event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            if (notches == 0) break;
            if (!locked_)
                if (engine::ScrollView* view = scrollViewAt(pointer_)) {
                    scroll(*view, {0, notches * wheelStep});
                    break;
                }
            input.tap(notches > 0 ? Key::E : Key::Q);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Where SDL makes fingers into the mouse as well (the desktop), the mouse events serve.
            if (!SDL_GetHintBoolean(SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_TRUE)) handleFinger(event.tfinger, app, viewport);
            break;
        default: break;
    }
}

void WindowInput::handleFinger(const SDL_TouchFingerEvent& event, engine::App& app, const CanvasViewport& viewport) {
    engine::Input& input = app.input();
    // SDL gives the finger's place as a fraction of the window.
    const engine::Rect canvas = viewport.area();
    const float windowWidth = canvas.width + 2 * viewport.offsetX, windowHeight = canvas.height + 2 * viewport.offsetY;
    const engine::Vector2 point = viewport.toCanvas({event.x * windowWidth, event.y * windowHeight});
    auto found = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == event.fingerId; });

    if (event.type == SDL_FINGERDOWN) {
        if (found != fingers_.end()) return;
        Finger finger{event.fingerId, 0, false, point, touchControlsAt(point)};
        if (kit::TouchControls* controls = finger.controls.get()) {
            finger.touch = nextTouch_;
            nextTouch_ = nextTouch_ == 1 << 30 ? 1 : nextTouch_ + 1;
            const engine::Image* look = controls->control("Look Area");
            finger.onLook = look && look->rect.contains(point);
            fingers_.push_back(finger);
            pinchDistance_ = 0;
            controls->touchBegan(finger.touch, point);
            return;
        }
        // Off the controls the finger is the pointer, if no other finger or button holds it; a
        // locked mouse cursor does not lock fingers out (the pause button in a mission).
        if (leftHeld_) return;
        fingers_.push_back(finger);
        leftHeld_ = true;
        pointer_ = point;
        if (!inMission_) input.movePointer(gamePointer_ = pointer_);
        leftToGame_ = !pressLeft() && !inMission_;
        if (leftToGame_) input.pressMouse(0);
        return;
    }
    if (found == fingers_.end()) return;
    const engine::Vector2 before = found->point;
    found->point = point;
    const Finger finger = *found;
    if (event.type == SDL_FINGERMOTION) {
        if (finger.touch == 0) {
            pointer_ = point;
            if (!inMission_) input.movePointer(gamePointer_ = pointer_);
            movedWhileHeld(point - before);
        } else if (kit::TouchControls* controls = finger.controls.get()) {
            controls->touchMoved(finger.touch, point);
            if (finger.onLook) pinch(app);
        }
        return;
    }
    fingers_.erase(found);
    pinchDistance_ = 0;
    if (finger.touch == 0) {
        releaseLeft();
        letGo();
        if (leftToGame_) input.releaseMouse(0);
        leftHeld_ = leftToGame_ = false;
    } else if (kit::TouchControls* controls = finger.controls.get()) {
        controls->touchEnded(finger.touch);
    }
}

void WindowInput::pinch(engine::App& app) {
    const Finger* look[2] = {nullptr, nullptr};
    int count = 0;
    for (const Finger& finger : fingers_)
        if (finger.onLook && count < 2) look[count++] = &finger;
    if (count < 2) return;
    const engine::Vector2 apart = look[0]->point - look[1]->point;
    const float distance = std::sqrt(apart.x * apart.x + apart.y * apart.y);
    const float grown = pinchDistance_ > 0 ? distance - pinchDistance_ : 0;
    pinchDistance_ = distance;
    if (grown == 0) return;
    // Fingers apart zoom in: the slider towards its end of the narrower view.
    for (kit::PlayerRig* rig : app.world().findObjectsOfType<kit::PlayerRig>(false))
        if (engine::Slider* slider = rig->sniperZoomInSlider.get(); slider && slider->gameObject().activeInHierarchy())
            slider->setValue(slider->value() - grown / pinchSpan * (slider->maxValue - slider->minValue));
}

bool WindowInput::followLock(engine::App& app) {
    const MissionControls controls = missionControls(app);
    if (!controls.shown) freed_ = false;  // the next time the controls show, the cursor is locked
    // In a mission the free cursor is only a pointer: over the briefing and the panels as over the
    // on-screen controls, its moves must not turn the player's view.
    inMission_ = controls.inScene;
    // The view turns only while the mission is in play: a frozen game or a panel frees the cursor.
    const bool inPlay = controls.shown && app.clock().scale > 0 && !panelOverView();
    bool locked = app.input().cursorIsLocked() || (inPlay && !freed_);
    if (locked != locked_) {
        letGo();
        // What the left button held in the game (the gun's fire) ends with the lock.
        if (leftToGame_) app.input().releaseMouse(0);
        leftToGame_ = false;
    }
    locked_ = locked;
    // A locked cursor's press is the trigger at the view's centre, wherever the game's pointer drifted.
    app.input().captureCursor(locked_);
    return locked_;
}

bool WindowInput::pressLeft() {
    // The immediate-mode GUI is drawn over every widget, so it is hit first.
    if ((guiSlider_ = guiSliderAt(pointer_))) {
        engine::ImmediateGui::current().dragSliderTo(pointer_);
        return true;
    }
    if ((pressed_ = selectableAt(pointer_))) {
        if (auto* slider = dynamic_cast<engine::Slider*>(pressed_.get())) slider->onPointerClick(pointer_);
        return true;
    }
    if ((touching_ = touchControlsAt(pointer_))) {
        touching_->touchBegan(mouseFinger, pointer_);
        return true;
    }
    dragged_ = scrollViewAt(pointer_);
    return dragged_ != nullptr;
}

void WindowInput::releaseLeft() {
    engine::Selectable* target = pressed_.get();
    if (!target || dynamic_cast<engine::Slider*>(target)) return;
    // A press dragged off the widget before release is no click.
    if (selectableAt(pointer_) == target) engine::clickAt(pointer_);
}

void WindowInput::movedWhileHeld(engine::Vector2 delta) {
    if (guiSlider_) {
        // Held, the slider follows the pointer past its ends too.
        const engine::Rect& r = *guiSlider_;
        engine::ImmediateGui::current().dragSliderTo(
            {std::clamp(pointer_.x, r.x, r.x + r.width), r.centre().y});
    }
    if (auto* slider = dynamic_cast<engine::Slider*>(pressed_.get())) slider->onPointerClick(pointer_);
    if (kit::TouchControls* controls = touching_.get()) controls->touchMoved(mouseFinger, pointer_);
    if (engine::ScrollView* view = dragged_.get()) scroll(*view, delta);
}

void WindowInput::letGo() {
    // Copied out first: ending the touch runs game code, which may send more input our way.
    engine::Ref<kit::TouchControls> touched = touching_;
    touching_ = nullptr;
    pressed_ = nullptr;
    dragged_ = nullptr;
    guiSlider_.reset();
    if (kit::TouchControls* controls = touched.get()) controls->touchEnded(mouseFinger);
}

void WindowInput::scroll(engine::ScrollView& view, engine::Vector2 delta) {
    const engine::GameObject* content = view.content ? view.content.get() : &view.gameObject();
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
    if (content == &view.gameObject()) {
        for (const engine::GameObject* child : content->children()) extend(*child, any, left, top, right, bottom);
    } else {
        extend(*content, any, left, top, right, bottom);
    }
    if (!any) return;
    float spareWidth = (right - left) - view.rect.width, spareHeight = (bottom - top) - view.rect.height;
    // Moving the content down (a drag down, the wheel up) shows what lies above: towards 1.
    if (spareHeight > 0) view.setVerticalNormalizedPosition(view.verticalNormalizedPosition() + delta.y / spareHeight);
    if (spareWidth > 0) view.setHorizontalNormalizedPosition(view.horizontalNormalizedPosition() - delta.x / spareWidth);
}

PointerLook WindowInput::look() const {
    PointerLook look;
    engine::Selectable* under = selectableAt(pointer_);
    look.hovered = under;
    if (engine::Selectable* held = pressed_.get(); held && held == under) look.pressed = held;
    return look;
}

bool WindowInput::takeCaptureRequest() {
    bool requested = captureRequested_;
    captureRequested_ = false;
    return requested;
}

}  // namespace commando::window
