#include "app/autoplay/rush_combat.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/autoplay/bot.h"

namespace commando::autoplay {

namespace {
constexpr float aheadDegrees = 40;  // an enemy this far either side of the way it runs is shot at
constexpr float onTarget = 0.3f;    // metres: it fires as soon as the cross-hair is about on the body
constexpr float shootingRange = 80;
constexpr float turnDegrees = 3;    // per frame, looking round for something to run at
constexpr float arrived = 1.0f;
// Shooting on the run: the hand swings this many metres each way off the body, and more with distance.
constexpr float sway = 0.2f;
constexpr float swayPerMetre = 0.012f;
constexpr int shortestReaction = 12;  // frames from seeing an enemy to the first shot
constexpr int longestReaction = 30;
}  // namespace

void RushCombat::swing(Bot& bot, float distance) {
    const float each = sway + distance * swayPerMetre;
    swing_ = {bot.draws.range(-each, each), bot.draws.range(-each, each), bot.draws.range(-each, each)};
}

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
    // Every marker of the mini-map is somewhere to run to, a detection zone too: stealth is not its way.
    std::vector<engine::Vector3> marks;
    for (const SeenMarker& mark : bot.screen.markers())
        if (!isSupply(mark.icon)) marks.push_back(mark.position);
    std::sort(marks.begin(), marks.end(), [&](engine::Vector3 a, engine::Vector3 b) {
        return (a - *eye).magnitude() < (b - *eye).magnitude();
    });
    std::optional<engine::Vector3> goal = objectives_.choose(marks);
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
        if (nearest->id != aimedAt_) {
            aimedAt_ = nearest->id;
            sights_.holdUntil(frames_ + bot.draws.range(shortestReaction, longestReaction + 1));
            swing(bot, nearest->distance);
        }
        const engine::Vector2 turn = sights_.turnToward(bot, nearest->body + swing_);
        if (sights_.fireWhenOn(bot, turn, nearest->distance, shootingRange, onTarget, frames_)) swing(bot, nearest->distance);
    } else {
        sights_.holdFire(bot);
        sights_.turnToward(bot, {goal->x, eye->y, goal->z});
    }
    bot.hand.wait();
}

}  // namespace commando::autoplay
