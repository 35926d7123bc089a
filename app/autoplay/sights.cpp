#include "app/autoplay/sights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/autoplay/bot.h"

namespace commando::autoplay {

namespace {
// Of the turn still needed, the part one frame's drag takes: the view settles on the target
// instead of swinging past it while the target moves.
constexpr float dragGain = 0.7f;
constexpr float maxDrag = 250;
constexpr int triggerHeld = 2;
constexpr float degrees = 180.0f / std::numbers::pi_v<float>;
}  // namespace

engine::Vector2 Sights::dragFor(engine::Vector2 turn, float degreesPerPixel, float limit) {
    if (degreesPerPixel <= 0) return {};
    return {std::clamp(turn.x / degreesPerPixel * dragGain, -limit, limit),
            std::clamp(turn.y / degreesPerPixel * dragGain, -limit, limit)};
}

engine::Vector2 Sights::turnToward(Bot& bot, engine::Vector3 point) {
    const engine::Vector2 turn = bot.screen.turnTo(point).value_or(engine::Vector2{});
    bot.hand.dragLook(dragFor(turn, bot.screen.lookDegreesPerPixel(), maxDrag));
    return turn;
}

bool Sights::fireWhenOn(Bot& bot, engine::Vector2 turn, float distance, float range, float onTarget, int frame) {
    const float room = std::atan(onTarget / std::max(distance, 0.1f)) * degrees;
    const bool aimed = distance < range && std::abs(turn.x) < room && std::abs(turn.y) < room;
    const bool onIt = aimed && bot.screen.underCrossHair() != nullptr;
    if (onIt || !aimed) blocked_ = 0;
    else ++blocked_;
    bool fired = false;
    if (onIt && frame - lastShot_ >= shotPause) {
        lastShot_ = frame;
        fired = true;
    }
    bot.hand.holdButton("Fire", frame - lastShot_ < triggerHeld);
    return fired;
}

void Sights::holdFire(Bot& bot) {
    blocked_ = 0;
    bot.hand.holdButton("Fire", false);
}

}  // namespace commando::autoplay
