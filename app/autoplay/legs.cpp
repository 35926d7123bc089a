/*
 * Turns a level world direction into a stick push relative to the view, and overrides it with a
 * timed sidestep when the eye has barely moved between two checks.
 */
#include "app/autoplay/legs.h"

#include "app/autoplay/bot.h"

namespace commando::autoplay {

namespace {
constexpr int stuckCheck = 60;
constexpr float stuckDistance = 0.3f;
constexpr int legsSidestepLength = 45;
}  // namespace

void Legs::go(Bot& bot, engine::Vector3 way, bool run) {
    ++frame_;
    way.y = 0;
    const std::optional<engine::Vector3> forward = bot.screen.viewForward();
    const std::optional<engine::Vector3> right = bot.screen.viewRight();
    const std::optional<engine::Vector3> eye = bot.screen.eyes();
    if (way.magnitude() < 1e-3f || !forward || !right || !eye) return stand(bot);
    way = way.normalized();
    // The key is touched only when the wish changes, so running_ must match what is held.
    if (run != running_) {
        running_ = run;
        bot.hand.holdKey(engine::Key::LeftShift, run);
    }
    if (sidestepLeft_ > 0) {
        // Counts 44 down to 0: 22 frames back, then 23 forward.
        --sidestepLeft_;
        // Aside and a little back, then aside and on.
        bot.hand.pushStick({sidestep_, sidestepLeft_ > legsSidestepLength / 2 ? -0.5f : 0.5f});
        return;
    }
    // A way due right of the view gives (1, 0), a pure strafe.
    bot.hand.pushStick({engine::dot(way, *right), engine::dot(way, *forward)});
    if (frame_ >= checkAt_) {
        engine::Vector3 moved = *eye - lastPlace_;
        moved.y = 0;
        // While checkAt_ is 0 lastPlace_ is stale, so this pass only records the place.
        if (checkAt_ > 0 && moved.magnitude() < stuckDistance) {
            sidestepLeft_ = legsSidestepLength;
            sidestep_ = bot.draws.value() < 0.5f ? -1.0f : 1.0f;
            stuck_ = true;
        }
        lastPlace_ = *eye;
        checkAt_ = frame_ + stuckCheck;
    }
}

void Legs::stand(Bot& bot) {
    bot.hand.pushStick({});
    if (running_) bot.hand.holdKey(engine::Key::LeftShift, false);
    running_ = false;
    // Standing is not being stuck: the next walk starts its own check.
    checkAt_ = 0;
    sidestepLeft_ = 0;
}

// Reading clears the flag, so a sidestep is reported once.
bool Legs::stuckNow() {
    const bool was = stuck_;
    stuck_ = false;
    return was;
}

}  // namespace commando::autoplay
