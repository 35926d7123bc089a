#include "app/autoplay/combat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/autoplay/bot.h"
#include "engine/render/camera.h"
#include "engine/run/app.h"

namespace commando::autoplay {

namespace {

// Of the turn still needed, the part one frame's drag takes: the view settles on the target
// instead of swinging past it while the target moves.
constexpr float dragGain = 0.7f;
constexpr float maxDrag = 250;
constexpr float headShotChance = 0.6f;
// Frames between two shots: one round at a time, each aimed, so that the magazine lasts.
constexpr int shotPause = 8;
constexpr int triggerHeld = 2;
constexpr int blockedPatience = 20;
constexpr float aimUnsteadiness = 0.08f;  // metres each way from the chosen point
constexpr float onTarget = 0.12f;         // metres round the chosen point where the bot pulls the trigger
constexpr float engageDistance = 15;      // metres: nearer than this the bot stands and shoots
constexpr float shootingRange = 90;
constexpr float arrivedDistance = 1.0f;
constexpr int longestStand = 6 * 60;      // frames at an objective before the bot tries the next
constexpr float sameSpot = 1.5f;
constexpr float lowHealth = 0.45f;
constexpr int healPause = 180;
constexpr int stuckCheck = 60;
constexpr float stuckDistance = 0.3f;
constexpr int sidestepLength = 45;
// Walks on while the way ahead is within this many degrees of the view.
constexpr float walkingCone = 30;
constexpr float degrees = 180.0f / std::numbers::pi_v<float>;

engine::Vector3 level(engine::Vector3 v) { return {v.x, 0, v.z}; }

bool near(engine::Vector3 a, engine::Vector3 b) { return level(a - b).magnitude() < sameSpot; }

}  // namespace

void Combat::reset() { *this = Combat(); }

engine::Vector2 Combat::dragFor(engine::Vector2 turn, float degreesPerPixel, float limit) {
    if (degreesPerPixel <= 0) return {};
    return {std::clamp(turn.x / degreesPerPixel * dragGain, -limit, limit),
            std::clamp(turn.y / degreesPerPixel * dragGain, -limit, limit)};
}

void Combat::think(Bot& bot) {
    std::vector<SeenTarget> targets = bot.screen.targets();
    target_.reset();
    objective_.reset();
    auto inSight = std::find_if(targets.begin(), targets.end(), [](const SeenTarget& t) { return t.inSight; });
    if (inSight != targets.end())
        target_ = *inSight;
    else if (!targets.empty())
        target_ = targets.front();
    if (!target_) {
        // The nearest objective not yet stood at; when every one was, round again.
        std::vector<engine::Vector3> marks = bot.screen.objectives();
        for (engine::Vector3 mark : marks)
            if (std::none_of(visited_.begin(), visited_.end(), [&](engine::Vector3 v) { return near(v, mark); })) {
                objective_ = mark;
                break;
            }
        if (!objective_ && !marks.empty()) {
            visited_.clear();
            objective_ = marks.front();
        }
    }
    // A new target: the bot makes up its mind where to aim on it, and how steadily.
    if (target_ && target_->id != aimedAt_) {
        aimedAt_ = target_->id;
        aimHead_ = bot.draws.value() < headShotChance;
        aimError_ = {bot.draws.range(-aimUnsteadiness, aimUnsteadiness), bot.draws.range(-aimUnsteadiness, aimUnsteadiness),
                     bot.draws.range(-aimUnsteadiness, aimUnsteadiness)};
    }
    if (std::optional<float> health = bot.screen.health(); health && *health < lowHealth && frames_ >= nextHeal_) heal(bot);
}

void Combat::heal(Bot& bot) {
    nextHeal_ = frames_ + healPause;
    // The kit's button on the HUD when it is up, else the heal button of the touch controls.
    if (bot.tapFirst({"Health Kit"})) return;
    bot.hand.holdButton("Heal", true);
    bot.hand.wait();
    bot.hand.holdButton("Heal", false);
}

void Combat::step(Bot& bot) {
    if (frames_ % thinkEvery == 0) think(bot);
    ++frames_;
    const std::optional<engine::Vector3> eye = bot.screen.eyes();
    if (!eye || (!target_ && !objective_)) {
        bot.hand.pushStick({});
        bot.hand.holdButton("Fire", false);
        return bot.hand.wait();
    }

    // Where to look: the chosen part of the target, or the objective at eye height.
    const engine::Vector3 goal = target_ ? (aimHead_ ? target_->head : target_->body) + aimError_
                                         : engine::Vector3{objective_->x, eye->y, objective_->z};
    const float distance = target_ ? (goal - *eye).magnitude() : level(goal - *eye).magnitude();
    const engine::Vector2 turn = bot.screen.turnTo(goal).value_or(engine::Vector2{});
    bot.hand.dragLook(dragFor(turn, bot.screen.lookDegreesPerPixel(), maxDrag));

    // Shoot once the cross-hair is on the chosen point.
    const float room = std::atan(onTarget / std::max(distance, 0.1f)) * degrees;
    const bool aimed = target_ && distance < shootingRange && std::abs(turn.x) < room && std::abs(turn.y) < room;
    const bool onIt = aimed && bot.screen.underCrossHair() != nullptr;
    // Aimed, but something else is in the way of the shot: the bot walks on until the way is clear.
    if (onIt || !aimed) blockedFrames_ = 0;
    else ++blockedFrames_;
    if (onIt && frames_ - lastShot_ >= shotPause) lastShot_ = frames_;
    firing_ = frames_ - lastShot_ < triggerHeld;
    bot.hand.holdButton("Fire", firing_);

    // Walk: towards a target not in sight or far off, or onto the objective, and stand there a while.
    bool walk = target_ ? (!target_->inSight || distance > engageDistance || blockedFrames_ > blockedPatience)
                        : distance > arrivedDistance;
    if (objective_ && !walk && ++standingFrames_ > longestStand) {
        visited_.push_back(*objective_);
        standingFrames_ = 0;
    }
    if (walk) standingFrames_ = 0;
    if (sidestepFrames_ > 0) {
        --sidestepFrames_;
        bot.hand.pushStick({sidestep_, sidestepFrames_ > sidestepLength / 2 ? -0.5f : 0.5f});
    } else if (walk && std::abs(turn.x) < walkingCone) {
        bot.hand.pushStick({0, 1});
    } else {
        bot.hand.pushStick({});
    }
    if (frames_ >= stuckCheckAt_) {
        if (walk && sidestepFrames_ == 0 && std::abs(turn.x) < walkingCone && level(*eye - lastPlace_).magnitude() < stuckDistance &&
            stuckCheckAt_ > 0) {
            sidestepFrames_ = sidestepLength;
            sidestep_ = bot.draws.value() < 0.5f ? -1.0f : 1.0f;
        }
        lastPlace_ = *eye;
        stuckCheckAt_ = frames_ + stuckCheck;
    }
    bot.hand.wait();
}

}  // namespace commando::autoplay
