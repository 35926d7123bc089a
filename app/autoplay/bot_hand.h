#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/math/vector.h"

namespace engine {
class App;
class Widget;
}  // namespace engine

namespace kit {
class TouchControls;
}

namespace commando::autoplay {

// The bot's hands: everything it does goes through what a player has, the pointer on the 1280 x 720
// canvas, the keys and the fingers on the touch controls, and then lets the game run its frames.
class BotHand {
public:
    explicit BotHand(engine::App& app) : app_(app) {}

    // Runs frames of the game (the bot waits, or holds what it holds).
    void wait(int frames = 1);

    // A tap on the canvas: the pointer goes there, the left button is down for one frame, and on its
    // release the click reaches what is under the pointer. Runs two frames; whether something acted.
    bool tap(engine::Vector2 point);
    // A tap at the middle of a widget's rectangle.
    bool tap(const engine::Widget& widget);
    // A key goes down and, a frame later, up. Runs two frames.
    void tapKey(engine::Key key);
    // Holds a key down or lets it go (the run key while walking); letting go of one not held does nothing.
    void holdKey(engine::Key key, bool held);

    // Fingers on the scene's touch controls (the active control canvas; nothing when it is hidden).
    // The move stick pushed in a direction (x right, y forward; zero lets go of it).
    void pushStick(engine::Vector2 direction);
    // A finger drags over the look area by this many canvas pixels and lifts.
    void dragLook(engine::Vector2 pixels);
    // Holds or lets go of a touch button ("Fire", "Aim", "Heal", ...).
    void holdButton(std::string_view name, bool held);
    // Lifts every finger off the touch controls.
    void liftFingers();

private:
    kit::TouchControls* controls();

    // Finger numbers: the stick's, the look area's, then one per held button.
    static constexpr int stickFinger = 0;
    static constexpr int lookFinger = 1;
    static constexpr int firstButtonFinger = 2;

    engine::App& app_;
    engine::Ref<kit::TouchControls> touching_;  // the canvas the fingers are on
    bool stickHeld_ = false;
    std::vector<std::string> held_;  // by finger, from firstButtonFinger; empty: that finger is up
    std::vector<engine::Key> keysHeld_;
};

}  // namespace commando::autoplay
