/*
 * Builds the on-screen controls and turns finger touches into engine input. build makes one image
 * for each layout row in drawing order, and touchBegan searches them backwards and records which
 * kind of control the finger landed on. The finger keeps that role until it lifts: later moves and
 * the end are matched by finger number, not by position. Lifting a finger and disabling the
 * component both release through end, so buttons and stick are let go the same way.
 */
#include "kit/touch_controls/touch_controls.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_fields.h"

namespace kit {

namespace {

// build and touchBegan recognise the stick and the look area by these names; a control with
// another name is handled as a button.
constexpr const char* stickName = "Move Stick";
constexpr const char* lookName = "Look Area";

// For a button the name serves as object name, sprite, label text and the virtual button it
// presses, so changing it changes all four.
struct Layout {
    const char* name;
    engine::Rect rect;
};

// Drawn in this order: the look area under everything, the stick bottom left, the buttons on the right.
constexpr Layout layout[] = {
    {lookName, {640, 0, 640, 720}},
    {stickName, {60, 460, 200, 200}},
    {"Fire", {1100, 480, 140, 140}},
    {"Aim", {960, 540, 100, 100}},
    {"Jump", {1130, 340, 100, 100}},
    {"Reload", {990, 410, 90, 90}},
    {"Grenade", {1140, 220, 90, 90}},
    {"Heal", {40, 300, 90, 90}},
    {"Switch Weapon", {1000, 40, 140, 70}},
};

}  // namespace

void TouchControls::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, stickRadius);
    engine::addComputed<float>(fields, "stick.x", [this] { return stick_.x; });
    engine::addComputed<float>(fields, "stick.y", [this] { return stick_.y; });
    fields.addReadOnly("heldButtons", [this] {
        std::string text = "[";
        // The text is longer than its opening bracket only after the first name, so commas fall
        // between names: "[Fire, Aim]".
        for (const std::string& name : heldButtons()) text += (text.size() > 1 ? ", " : "") + name;
        return text + "]";
    });
}

void TouchControls::onCreated() { build(); }

void TouchControls::build() {
    engine::World& world = gameObject().world();
    for (const Layout& item : layout) {
        engine::GameObject& object = world.createObject(item.name, &gameObject());
        auto& image = object.addComponent<engine::Image>();
        image.rect = item.rect;
        image.sprite = item.name;
        controls_.emplace_back(image);
        // Being transparent does not stop touches: touchBegan looks at the rectangle and at
        // whether the image is active, not at its colour.
        if (std::string_view(item.name) == lookName) {
            image.color = {1, 1, 1, 0};  // felt, not seen
            continue;
        }
        // See-through, so the view shows behind the thumbs, and named in its middle.
        image.color = {1, 1, 1, 0.22f};
        if (std::string_view(item.name) == stickName) continue;
        auto& label = world.createObject(std::string(item.name) + " Label", &object).addComponent<engine::Text>();
        label.rect = item.rect;
        label.text = item.name;
        label.color = engine::Color::white();
        label.fontSize = 18;
        label.alignment = engine::TextAlignment::Center;
        // The label covers its whole button. It is not in controls_ either, so touchBegan cannot
        // pick it.
        label.raycastTarget = false;
    }
}

engine::Image* TouchControls::control(std::string_view name) const {
    for (const auto& c : controls_)
        if (engine::Image* image = c.get(); image && image->name() == name) return image;
    return nullptr;
}

std::vector<std::string> TouchControls::heldButtons() const {
    std::vector<std::string> held;
    for (const Touch& t : touches_)
        if (t.kind == Kind::Button) held.push_back(t.button);
    return held;
}

void TouchControls::touchBegan(int finger, engine::Vector2 point) {
    if (!isActiveAndEnabled()) return;
    // A finger that is already down keeps its first control. A second entry for it would outlive
    // touchEnded, which removes one entry.
    if (std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == finger; })) return;
    // The topmost control under the finger: the last in drawing order.
    for (auto c = controls_.rbegin(); c != controls_.rend(); ++c) {
        engine::Image* image = c->get();
        if (!image || !image->isActiveAndEnabled() || !image->rect.contains(point)) continue;
        const std::string& name = image->name();
        if (name == stickName) {
            touches_.push_back(Touch{finger, Kind::Stick, "", point});
            // The stick answers the touch itself, so landing off centre already pushes it before
            // the finger moves.
            pushStick(point);
        } else if (name == lookName) {
            touches_.push_back(Touch{finger, Kind::Look, "", point});
        } else {
            touches_.push_back(Touch{finger, Kind::Button, name, point});
            engine::Input::current().pressTouchButton(name);
        }
        return;
    }
}

void TouchControls::touchMoved(int finger, engine::Vector2 point) {
    for (Touch& t : touches_) {
        if (t.finger != finger) continue;
        if (t.kind == Kind::Stick) pushStick(point);
        // Look input is the movement since the last report: from (700, 300) to (710, 296) adds
        // (10, -4).
        if (t.kind == Kind::Look) engine::Input::current().addTouchLook(point - t.last);
        t.last = point;  // a button stays held wherever the finger slides
    }
}

void TouchControls::touchEnded(int finger) {
    auto found = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == finger; });
    if (found == touches_.end()) return;
    // Copied because erasing invalidates the entry, and end still needs its kind and button name.
    Touch ended = *found;
    touches_.erase(found);
    end(ended);
}

void TouchControls::end(const Touch& touch) {
    if (touch.kind == Kind::Button) engine::Input::current().releaseTouchButton(touch.button);
    if (touch.kind == Kind::Stick) {
        // The stick springs back to the centre, and the input must be told, since no further move
        // will come from this finger.
        stick_ = {};
        engine::Input::current().setTouchStick(stick_);
    }
}

void TouchControls::onDisabled() {
    std::vector<Touch> ending;
    // The list is emptied before the releases, so each touch is ended once. Fingers still down are
    // then unknown, and their later moves and ends are ignored.
    ending.swap(touches_);
    for (const Touch& t : ending) end(t);
}

void TouchControls::pushStick(engine::Vector2 point) {
    engine::Image* pad = control(stickName);
    // A radius of 0 or less would make the division below meaningless, so the stick keeps its last
    // value.
    if (!pad || stickRadius <= 0) return;
    const engine::Vector2 centre = pad->rect.centre();
    // With a radius of 100, a finger 50 right of and 50 above the centre gives (0.5, -0.5), which
    // becomes a stick of (0.5, 0.5).
    engine::Vector2 offset = (point - centre) * (1.0f / stickRadius);
    float length = offset.length();
    // Beyond the radius only the direction counts: 300 to the right gives (3, 0), shortened to (1,
    // 0). The length test also keeps a touch at the exact centre from dividing by zero.
    if (length > 1) offset = offset * (1.0f / length);
    stick_ = {offset.x, -offset.y};  // canvas y grows downwards; forward is up the screen
    engine::Input::current().setTouchStick(stick_);
}

}  // namespace kit
