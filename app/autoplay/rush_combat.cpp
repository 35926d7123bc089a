#include "app/autoplay/rush_combat.h"

#include <cmath>

#include "app/autoplay/bot.h"

namespace commando::autoplay {

namespace {
constexpr float aheadDegrees = 40;  // an enemy this far either side of the way it runs is shot at
constexpr float onTarget = 0.3f;    // metres: it fires as soon as the cross-hair is about on the body
constexpr float shootingRange = 80;
constexpr float turnDegrees = 3;    // per frame, looking round for something to run at
constexpr float arrived = 1.0f;
}  // namespace

void RushCombat::step(Bot& bot) {
    ++frames_;
    const std::optional<engine::Vector3> eye = bot.screen.eyes();
    const std::optional<engine::Vector3> forward = bot.screen.viewForward();
    if (!eye || !forward) {
        legs_.stand(bot);
        sights_.holdFire(bot);
        return bot.hand.wait();
    }
    std::optional<SeenTarget> nearest;
    for (const SeenTarget& t : bot.screen.targets())
        if (t.inSight) {
            nearest = t;
            break;
        }
    std::optional<engine::Vector3> goal = objectives_.choose(bot.screen.objectives());
    const bool toObjective = goal.has_value();
    if (!goal && nearest) goal = nearest->body;
    if (!goal) {
        legs_.stand(bot);
        sights_.holdFire(bot);
        bot.hand.dragLook(Sights::dragFor({turnDegrees, 0}, bot.screen.lookDegreesPerPixel(), 250, 1));
        return bot.hand.wait();
    }
    engine::Vector3 way = *goal - *eye;
    way.y = 0;
    const bool there = way.magnitude() < arrived;
    if (there) {
        legs_.stand(bot);
        if (toObjective) objectives_.standing(*goal);
    } else {
        objectives_.moving();
        legs_.go(bot, way, true);
    }
    // Shoots what is ahead of the way it runs; else looks where it runs.
    const std::optional<engine::Vector2> toGoal = bot.screen.turnTo({goal->x, eye->y, goal->z});
    const std::optional<engine::Vector2> toEnemy = nearest ? bot.screen.turnTo(nearest->body) : std::nullopt;
    const bool ahead = toEnemy && toGoal && (there || std::abs(toEnemy->x - toGoal->x) < aheadDegrees);
    if (ahead) {
        const engine::Vector2 turn = sights_.turnToward(bot, nearest->body);
        sights_.fireWhenOn(bot, turn, nearest->distance, shootingRange, onTarget, frames_);
    } else {
        sights_.holdFire(bot);
        sights_.turnToward(bot, {goal->x, eye->y, goal->z});
    }
    bot.hand.wait();
}

}  // namespace commando::autoplay
