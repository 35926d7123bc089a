#include "app/autoplay/combat.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/bot.h"
#include "engine/render/camera.h"
#include "engine/run/app.h"

namespace commando::autoplay {

namespace {

constexpr engine::Vector2 crossHair{engine::Camera::screenWidth / 2, engine::Camera::screenHeight / 2};
// Of the aim offset, the part one drag takes away: a little under what the usual look speed needs,
// so that the view settles on the target instead of swinging past it.
constexpr float dragGain = 0.35f;
constexpr float maxDrag = 120;
constexpr float headShotChance = 0.35f;
constexpr float aimUnsteadiness = 3;   // screen pixels each way
constexpr float engageDistance = 15;   // metres: nearer than this the bot stands and shoots
constexpr float shootingRange = 90;
constexpr float arrivedDistance = 0.8f;
constexpr float lowHealth = 0.45f;
constexpr int healPause = 180;
constexpr int stuckCheck = 60;
constexpr float stuckDistance = 0.3f;
constexpr int sidestepLength = 40;
// Ahead of the bot within this many screen pixels of the cross-hair: walk on while turning.
constexpr float facingWidth = 250;

engine::Vector3 level(engine::Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

void Combat::reset() { *this = Combat(); }

engine::Vector2 Combat::dragTowards(engine::Vector2 screen, float limit) {
    const engine::Vector2 offset = screen - crossHair;
    return {std::clamp(offset.x * dragGain, -limit, limit), std::clamp(offset.y * dragGain, -limit, limit)};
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
        std::vector<engine::Vector3> marks = bot.screen.objectives();
        if (!marks.empty()) objective_ = marks.front();
    }
    // A new target: the bot makes up its mind where to aim on it, and how steadily.
    if (target_ && target_->id != aimedAt_) {
        aimedAt_ = target_->id;
        aimHead_ = bot.draws.value() < headShotChance;
        aimError_ = {bot.draws.range(-aimUnsteadiness, aimUnsteadiness), bot.draws.range(-aimUnsteadiness, aimUnsteadiness)};
    }
    if (std::optional<float> health = bot.screen.health(); health && *health < lowHealth && frames_ >= nextHeal_) heal(bot);
}

void Combat::heal(Bot& bot) {
    nextHeal_ = frames_ + healPause;
    // The kit's button on the HUD when it is up, else the heal button of the touch controls.
    if (std::optional<SeenButton> kit = bot.screen.button("Health Kit")) {
        bot.hand.tap(kit->middle);
        return;
    }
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
    const engine::Vector3 goal = target_ ? (aimHead_ ? target_->head : target_->body)
                                         : engine::Vector3{objective_->x, eye->y, objective_->z};
    const float distance = target_ ? (goal - *eye).magnitude() : level(goal - *eye).magnitude();
    const engine::Vector3 screen = bot.screen.onScreen(goal).value_or(engine::Vector3{});
    const bool ahead = screen.z > 0.1f && screen.x >= 0 && screen.x < engine::Camera::screenWidth && screen.y >= 0 &&
                       screen.y < engine::Camera::screenHeight;
    engine::Vector2 aimAt{screen.x + aimError_.x, screen.y + aimError_.y};
    if (ahead) {
        bot.hand.dragLook(dragTowards(aimAt, maxDrag));
    } else {
        // Behind or beside the view: turn the short way round.
        const engine::Vector3 right = bot.screen.viewRight().value_or(engine::Vector3{1, 0, 0});
        bot.hand.dragLook({engine::dot(goal - *eye, right) >= 0 ? maxDrag : -maxDrag, 0});
    }

    // Shoot once the cross-hair is on it: the nearer the target, the more room the aim has.
    const float room = std::clamp(0.3f / std::max(distance, 0.1f) * 620.0f, 2.0f, 14.0f);
    const engine::Vector2 miss = aimAt - crossHair;
    firing_ = target_ && target_->inSight && ahead && distance < shootingRange && std::abs(miss.x) < room &&
              std::abs(miss.y) < room;
    bot.hand.holdButton("Fire", firing_);

    // Walk: towards a target not in sight or far off, or onto the objective.
    const bool walk = target_ ? (!target_->inSight || distance > engageDistance) : distance > arrivedDistance;
    if (sidestepFrames_ > 0) {
        --sidestepFrames_;
        bot.hand.pushStick({sidestep_, 0.3f});
    } else if (walk && ahead && std::abs(screen.x - crossHair.x) < facingWidth) {
        bot.hand.pushStick({0, 1});
    } else {
        bot.hand.pushStick({});
    }
    if (frames_ >= stuckCheckAt_) {
        if (walk && sidestepFrames_ == 0 && level(*eye - lastPlace_).magnitude() < stuckDistance && stuckCheckAt_ > 0) {
            sidestepFrames_ = sidestepLength;
            sidestep_ = bot.draws.value() < 0.5f ? -1.0f : 1.0f;
        }
        lastPlace_ = *eye;
        stuckCheckAt_ = frames_ + stuckCheck;
    }
    bot.hand.wait();
}

}  // namespace commando::autoplay
