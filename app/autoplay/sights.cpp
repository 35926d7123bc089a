#include "app/autoplay/sights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/autoplay/bot.h"

namespace commando::autoplay {

namespace {
constexpr int triggerHeld = 2;
constexpr float coverInFront = 0.7f;  // metres short of the target where something in the way is cover
constexpr float degrees = 180.0f / std::numbers::pi_v<float>;
}  // namespace

engine::Vector2 Sights::dragFor(engine::Vector2 turn, float degreesPerPixel, float limit, float gain) {
    if (degreesPerPixel <= 0) return {};
    // Only a part of the turn a frame: the view settles on the target instead of swinging past it
    // while the target moves.
    return {std::clamp(turn.x / degreesPerPixel * gain, -limit, limit), std::clamp(turn.y / degreesPerPixel * gain, -limit, limit)};
}

engine::Vector2 Sights::turnToward(Bot& bot, engine::Vector3 point) {
    const engine::Vector2 turn = bot.screen.turnTo(point).value_or(engine::Vector2{});
    const float perPixel = bot.screen.lookDegreesPerPixel();
    bot.hand.dragLook(dragFor(turn, perPixel, perPixel > 0 ? fastest_ / perPixel : 0, gain_));
    return turn;
}

bool Sights::fireWhenOn(Bot& bot, engine::Vector2 turn, float distance, float range, float onTarget, int frame) {
    if (frame < steadyAt_) {
        bot.hand.holdButton("Fire", false);
        return false;
    }
    const float room = std::atan(onTarget / std::max(distance, 0.1f)) * degrees;
    const bool aimed = distance < range && std::abs(turn.x) < room && std::abs(turn.y) < room;
    // A player fires once the cross-hair is on the point, unless a wall or crate in front shows it
    // would only hit that; whether the round meets the target is the aim's matter.
    const bool onIt = aimed && (bot.screen.underCrossHair() != nullptr ||
                                bot.screen.crossHairDistance().value_or(distance + 1) > distance - coverInFront);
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
