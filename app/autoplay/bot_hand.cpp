/*
 * Turns the bot's intentions into pointer, key and touch input for the game. Taps run their own
 * frames, while held keys, the stick, look drags and touch buttons only change the input and need
 * a later wait to play out. What is held is remembered between calls, so repeating a request does
 * not press twice. The touch state belongs to one control canvas and is dropped when that canvas
 * changes.
 */
#include "app/autoplay/bot_hand.h"

#include <algorithm>

#include "engine/run/app.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/widget.h"
#include "kit/touch_controls/touch_controls.h"

namespace commando::autoplay {

void BotHand::wait(int frames) { app_.runFrames(frames); }

bool BotHand::tap(engine::Vector2 point) {
    engine::Input& input = app_.input();
    input.movePointer(point);
    input.pressMouse(0);
    // The game needs a frame with the button down before the release, or press and release would
    // fall into the same frame.
    app_.frame();
    input.releaseMouse(0);
    // The release over the widget is the click, as the window's pointer gives it.
    const bool acted = engine::clickAt(point);
    app_.frame();
    return acted;
}

bool BotHand::tap(const engine::Widget& widget) { return tap(widget.rect.centre()); }

void BotHand::tapKey(engine::Key key) {
    app_.input().press(key);
    app_.frame();
    app_.input().release(key);
    app_.frame();
}

// A key is in keysHeld_ exactly while it is held here. A request that matches the present state
// returns early, so each press gets one release.
void BotHand::holdKey(engine::Key key, bool held) {
    const auto at = std::find(keysHeld_.begin(), keysHeld_.end(), key);
    if (held == (at != keysHeld_.end())) return;
    if (held) {
        keysHeld_.push_back(key);
        app_.input().press(key);
    } else {
        keysHeld_.erase(at);
        app_.input().release(key);
    }
}

// Every touch method asks here first, so that no finger number from an old canvas is used on a new
// one. The known canvas is kept while it is active; otherwise the world is searched again, and the
// result may be null.
kit::TouchControls* BotHand::controls() {
    kit::TouchControls* now = touching_.get();
    if (!now || !now->gameObject().activeInHierarchy()) now = engine::World::current().findObjectOfType<kit::TouchControls>();
    // A new canvas (another scene, or the old one hidden): the fingers on the old one are gone with it.
    if (now != touching_.get()) {
        stickHeld_ = false;
        held_.clear();
        touching_ = now ? engine::Ref<kit::TouchControls>(*now) : engine::Ref<kit::TouchControls>();
    }
    return now;
}

void BotHand::pushStick(engine::Vector2 direction) {
    kit::TouchControls* canvas = controls();
    if (!canvas) return;
    if (direction.x == 0 && direction.y == 0) {
        if (stickHeld_) canvas->touchEnded(stickFinger);
        stickHeld_ = false;
        return;
    }
    engine::Image* stick = canvas->control("Move Stick");
    if (!stick) return;
    const engine::Vector2 centre = stick->rect.centre();
    // The finger goes down once, at the centre, and later calls only move it. With direction (0,
    // 1) and a stick radius of 60 it ends up 60 above the centre, a full push forward.
    if (!stickHeld_) canvas->touchBegan(stickFinger, centre);
    stickHeld_ = true;
    // Forward is up the screen, where canvas y gets smaller.
    canvas->touchMoved(stickFinger, {centre.x + direction.x * canvas->stickRadius, centre.y - direction.y * canvas->stickRadius});
}

void BotHand::dragLook(engine::Vector2 pixels) {
    kit::TouchControls* canvas = controls();
    if (!canvas) return;
    engine::Image* area = canvas->control("Look Area");
    if (!area) return;
    // Starts where no button lies over the look area: its middle, a little below the top edge.
    const engine::Rect& r = area->rect;
    const engine::Vector2 start{r.x + r.width * 0.3f, r.y + r.height * 0.45f};
    // The whole drag happens within one call, so the look finger is never left down and needs no
    // held state.
    canvas->touchBegan(lookFinger, start);
    canvas->touchMoved(lookFinger, {start.x + pixels.x, start.y + pixels.y});
    canvas->touchEnded(lookFinger);
}

void BotHand::holdButton(std::string_view name, bool held) {
    kit::TouchControls* canvas = controls();
    if (!canvas) return;
    auto finger = std::find(held_.begin(), held_.end(), name);
    const bool holding = finger != held_.end();
    if (held == holding) return;
    if (!held) {
        // The place in held_ gives the finger number: a button at index 1 is finger 3. The entry
        // is cleared rather than erased, because erasing would shift the later buttons onto other
        // finger numbers.
        canvas->touchEnded(firstButtonFinger + static_cast<int>(finger - held_.begin()));
        finger->clear();
        return;
    }
    engine::Image* button = canvas->control(name);
    if (!button) return;
    // A finger that is up is used again before the list grows, so the numbers stay low. The button
    // was looked up first, so a missing one takes no finger.
    auto free = std::find(held_.begin(), held_.end(), std::string());
    if (free == held_.end()) free = held_.insert(held_.end(), std::string());
    *free = std::string(name);
    canvas->touchBegan(firstButtonFinger + static_cast<int>(free - held_.begin()), button->rect.centre());
}

void BotHand::liftFingers() {
    // Keys do not depend on the touch canvas, so they are released before the return for a missing
    // one.
    for (engine::Key key : keysHeld_) app_.input().release(key);
    keysHeld_.clear();
    kit::TouchControls* canvas = controls();
    if (!canvas) return;
    if (stickHeld_) canvas->touchEnded(stickFinger);
    stickHeld_ = false;
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (!held_[i].empty()) canvas->touchEnded(firstButtonFinger + static_cast<int>(i));
    held_.clear();
}

}  // namespace commando::autoplay
