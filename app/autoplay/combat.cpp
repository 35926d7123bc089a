#include "app/autoplay/combat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/autoplay/bot.h"
#include "engine/run/app.h"

namespace commando::autoplay {

namespace {

constexpr float headShotChance = 0.6f;
constexpr float aimUnsteadiness = 0.08f;  // metres each way from the chosen point, close by
constexpr float swayPerMetre = 0.006f;    // and this much more per metre of distance
constexpr int shortestReaction = 18;      // frames from first seeing an enemy to the first shot
constexpr int longestReaction = 40;
constexpr int reactionMemory = 60;        // an enemy back in sight within this many frames is shot at once
constexpr float hurryFightDistance = 25;  // hurrying, the bot stops to fight only enemies this near
constexpr float hurryCoverHealth = 0.35f;
constexpr float holdDistance = 2.5f;      // metres from a pilot or hostage where it stays put
constexpr float onTarget = 0.12f;         // metres round the chosen point where the bot pulls the trigger
constexpr float lowHealth = 0.45f;
constexpr int healPause = 180;
constexpr int memoryFrames = 8 * 60;      // how long the bot keeps in mind where it saw an enemy
constexpr float chaseDistance = 30;       // metres: nearer than this it goes after an enemy it lost
constexpr float forgetDistance = 2.5f;    // at the place it saw one, not seeing it there, it forgets it
constexpr float arrived = 1.0f;
constexpr float closeEnough = 4;          // as near as a way gets to a goal inside something solid
constexpr int replanEvery = 180;
constexpr float coverRadius = 9;
constexpr int coverPause = 240;           // frames between two looks for cover
constexpr int coverRest = 150;            // frames in cover before coming out again
constexpr int longestCover = 600;
constexpr int coverSettle = 30;           // frames after reaching cover before a hit there counts
constexpr int coverReach = 180;           // frames the way to cover may take before it is given up
constexpr float effectiveRange = 0.7f;    // of a gun's range: further off the bot walks nearer first
constexpr int blockedPatience = 20;
constexpr int combatSidestepLength = 40;
constexpr float runDistance = 12;
constexpr float farRange = 40;            // metres: beyond this the gun that hits hardest per shot
constexpr float lowAmmo = 20;
constexpr int lowRounds = 30;             // fewer rounds than this in the best gun: it fetches ammunition
constexpr float supplyHealth = 0.6f;      // below this much health it fetches a first-aid kit
constexpr float supplyReach = 40;         // metres it goes out of its way for a supply
constexpr float steadyRate = 60.0f / Sights::shotPause;  // the bot's own rounds per second at most
constexpr float scanDegrees = 2.5f;       // per frame, turning round when nothing is known
constexpr int idleBeforeExploring = 6 * 60;
constexpr float exploreDistance = 20;
constexpr float eyeToFeet = 1.7f;

engine::Vector3 feetUnder(engine::Vector3 eye) {
    const std::optional<float> ground = PathFinder::groundUnder(eye);
    return {eye.x, ground.value_or(eye.y - eyeToFeet), eye.z};
}

const SeenGun* inHand(const std::vector<SeenGun>& guns) {
    for (const SeenGun& gun : guns)
        if (gun.inHand) return &gun;
    return nullptr;
}

}  // namespace

void Combat::reset() { *this = Combat(); }

void Combat::remember(const std::vector<SeenTarget>& targets) {
    // The fallen are forgotten: the kill counter and the body tell a player so.
    std::erase_if(remembered_, [&](const Remembered& r) {
        return frames_ - r.seenAt > memoryFrames ||
               std::none_of(targets.begin(), targets.end(), [&](const SeenTarget& t) { return t.id == r.id; });
    });
    for (const SeenTarget& t : targets) {
        if (!t.inSight) continue;
        auto known = std::find_if(remembered_.begin(), remembered_.end(), [&](const Remembered& r) { return r.id == t.id; });
        if (known == remembered_.end()) remembered_.push_back({t.id, t.body, t.head, frames_});
        else *known = {t.id, t.body, t.head, frames_};
    }
}

void Combat::think(Bot& bot) {
    const std::vector<SeenTarget> targets = bot.screen.targets();
    remember(targets);
    const std::vector<SeenGun> guns = bot.screen.guns();
    float reach = 0;
    for (const SeenGun& gun : guns)
        if (!gun.thrown && gun.ammo > 0) reach = std::max(reach, gun.range);
    target_.reset();
    inSight_ = 0;
    for (const SeenTarget& t : targets) {
        if (!t.inSight) continue;
        ++inSight_;
        if (!target_ && t.distance < std::max(reach, 30.0f)) target_ = t;
    }

    const float health = bot.screen.health().value_or(1);
    if (health < lastHealth_ - 1e-3f) {
        hurtAt_ = frames_;
        if (const std::vector<engine::Vector3> ways = bot.screen.damageDirections(); !ways.empty()) hurtFrom_ = ways.back();
    }
    lastHealth_ = health;
    if (health < lowHealth && frames_ >= nextHeal_) heal(bot);

    keepOut_.clear();
    supply_.reset();
    const SeenGun* main = nullptr;
    for (const SeenGun& g : guns)
        if (!g.thrown && (!main || g.ammo > main->ammo)) main = &g;
    const bool shortOfRounds = main && main->ammo < lowRounds;
    const std::optional<engine::Vector3> eye = bot.screen.eyes();
    for (const SeenMarker& mark : bot.screen.markers()) {
        if (mark.icon == detectionZoneIcon) keepOut_.push_back({mark.position, mark.extent});
        // A kit when hurt, a box when short of rounds: the nearest within reach is fetched first.
        const bool needed = (mark.icon == firstAidIcon && health < supplyHealth) || (mark.icon == ammoIcon && shortOfRounds);
        if (needed && eye && level(mark.position - *eye).magnitude() < supplyReach &&
            (!supply_ || level(mark.position - *eye).magnitude() < level(*supply_ - *eye).magnitude()))
            supply_ = mark.position;
    }
    objective_ = objectives_.choose(bot.screen.objectives());
    // A pilot under fire or a hostage against the clock: the bot hurries there, fighting on the way.
    hurry_ = false;
    if (objective_)
        for (const SeenMarker& mark : bot.screen.markers())
            if (level(mark.position - *objective_).magnitude() < 0.5f) hurry_ = mark.icon == "pilot" || mark.icon == "hostage";

    // A new target: the bot makes up its mind where to aim on it, and how steadily.
    if (target_ && target_->id != aimedAt_) {
        aimedAt_ = target_->id;
        aimHead_ = bot.draws.value() < headShotChance;
        // One it had not in sight a moment ago takes a moment to react to.
        if (frames_ - lastInSight_ > reactionMemory) sights_.holdUntil(frames_ + bot.draws.range(shortestReaction, longestReaction + 1));
        steady(bot);
    }
    if (target_) lastInSight_ = frames_;

    const SeenGun* gun = inHand(guns);
    if (target_) {
        if (mode_ == Mode::Travel) mode_ = Mode::Fight;
        // Cover when under fire: hurt and lower, reloading or facing several while shots come in.
        const bool underFire = frames_ - hurtAt_ < 180;
        const bool hurting = frames_ - hurtAt_ < 90 && health < 0.75f;
        const bool reloading = gun && gun->reloading;
        const bool wantCover = hurry_ ? health < hurryCoverHealth : (hurting || (underFire && (reloading || inSight_ >= 3)));
        const bool holding = bot.screen.eyes() && holdingObjective(*bot.screen.eyes());
        if (mode_ == Mode::Fight && wantCover && !holding && frames_ >= nextCoverTry_) {
            nextCoverTry_ = frames_ + coverPause;
            if (const std::optional<engine::Vector3> eye = bot.screen.eyes()) {
                cover_ = ground_.coverFrom(feetUnder(*eye), target_->head, coverRadius);
                if (cover_) {
                    mode_ = Mode::Cover;
                    coverArrivedAt_ = -1;
                    coverSince_ = frames_;
                    path_.clear();
                }
            }
        }
        chooseGun(bot, target_->distance);
    } else {
        if (mode_ == Mode::Fight) mode_ = Mode::Travel;
        bot.hand.holdButton("Switch Weapon", false);
    }
    // Between fights a good player fills the magazine.
    const bool reload = !target_ && gun && !gun->thrown && !gun->reloading && gun->loaded * 3 < gun->magazineSize &&
                        gun->ammo > gun->loaded;
    bot.hand.holdButton("Reload", reload || (mode_ == Mode::Cover && gun && gun->loaded < gun->magazineSize && !gun->reloading &&
                                              gun->ammo > gun->loaded));
}

void Combat::steady(Bot& bot) {
    // The hand's unsteadiness grows with the distance, as a point on a far target is smaller.
    const float sway = aimUnsteadiness + (target_ ? target_->distance * swayPerMetre : 0);
    aimError_ = {bot.draws.range(-sway, sway), bot.draws.range(-sway, sway), bot.draws.range(-sway, sway)};
}

bool Combat::holdingObjective(engine::Vector3 eye) const {
    return hurry_ && objective_ && level(*objective_ - eye).magnitude() < holdDistance;
}

void Combat::heal(Bot& bot) {
    nextHeal_ = frames_ + healPause;
    // The kit's button on the HUD when it is up, else the heal button of the touch controls.
    if (bot.tapFirst({"Health Kit"})) return;
    bot.hand.holdButton("Heal", true);
    bot.hand.wait();
    bot.hand.holdButton("Heal", false);
}

void Combat::chooseGun(Bot& bot, float distance) {
    const std::vector<SeenGun> guns = bot.screen.guns();
    const SeenGun* holding = inHand(guns);
    // A gun with a handful of rounds left is kept for when the others are empty.
    const bool plenty = std::any_of(guns.begin(), guns.end(), [](const SeenGun& g) { return !g.thrown && g.ammo >= lowAmmo; });
    const SeenGun* best = nullptr;
    float bestScore = -1;
    for (const SeenGun& gun : guns) {
        if (gun.thrown || gun.ammo <= 0 || (plenty && gun.ammo < lowAmmo)) continue;
        // Far off, the gun that hits hardest per shot (the sniper); nearer, the most damage a second.
        float score = distance > farRange ? gun.damage : gun.damage * std::min(gun.fireRate, steadyRate);
        // Out of its range a gun still beats one with no rounds: the bot walks nearer with it.
        if (distance > gun.range) score *= 0.01f;
        if (score > bestScore) {
            bestScore = score;
            best = &gun;
        }
    }
    // The weapon switch goes round the guns carried; one press a moment until the right one is in hand.
    const bool wanted = best && holding && best->id != holding->id;
    if (wanted && frames_ >= nextSwitch_) {
        nextSwitch_ = frames_ + 40;
        bot.hand.holdButton("Switch Weapon", true);
    } else if (frames_ + 30 >= nextSwitch_) {
        bot.hand.holdButton("Switch Weapon", false);
    }
}

bool Combat::walkTo(Bot& bot, engine::Vector3 goal, bool run) {
    const std::optional<engine::Vector3> eye = bot.screen.eyes();
    if (!eye) return false;
    const engine::Vector3 feet = feetUnder(*eye);
    const bool stuck = legs_.stuckNow();
    if (path_.empty() || level(goal - pathGoal_).magnitude() > 1.5f || frames_ - plannedAt_ > replanEvery || stuck) {
        path_ = ground_.plan(feet, goal, keepOut_);
        pathGoal_ = goal;
        plannedAt_ = frames_;
    }
    while (!path_.empty() && level(path_.front() - feet).magnitude() < 0.6f) path_.erase(path_.begin());
    const float left = level(goal - feet).magnitude();
    if (left < arrived || (path_.empty() && left < closeEnough)) {
        legs_.stand(bot);
        return true;
    }
    legs_.go(bot, path_.empty() ? goal - feet : path_.front() - feet, run);
    return false;
}

engine::Vector3 Combat::lookAhead(engine::Vector3 eye) const {
    engine::Vector3 ahead = path_.empty() ? pathGoal_ : path_[std::min<std::size_t>(path_.size() - 1, 3)];
    if (level(ahead - eye).magnitude() < 0.5f) ahead = pathGoal_;
    return {ahead.x, eye.y, ahead.z};
}

void Combat::lookAround(Bot& bot) {
    const std::optional<engine::Vector3> eye = bot.screen.eyes();
    const std::optional<engine::Vector3> forward = bot.screen.viewForward();
    if (!eye || !forward) return;
    if (hurtFrom_ && frames_ - hurtAt_ < 180) {
        sights_.turnToward(bot, *eye + *hurtFrom_ * 10.0f);
        return;
    }
    // Round, level with the horizon.
    const engine::Vector2 toLevel = bot.screen.turnTo(*eye + *forward * 10.0f).value_or(engine::Vector2{});
    bot.hand.dragLook(Sights::dragFor({scanDegrees, toLevel.y}, bot.screen.lookDegreesPerPixel(), 250, 1));
}

void Combat::fight(Bot& bot, engine::Vector3 eye) {
    const engine::Vector3 goal = (aimHead_ ? target_->head : target_->body) + aimError_;
    const float distance = (goal - eye).magnitude();
    const std::vector<SeenGun> guns = bot.screen.guns();
    const SeenGun* gun = inHand(guns);
    const float range = (gun ? gun->range : 60) * effectiveRange;
    const engine::Vector2 turn = sights_.turnToward(bot, goal);
    if (holdingObjective(eye)) {
        // At the pilot or the hostage it stays put, whatever comes: leaving would start it over.
        if (sights_.fireWhenOn(bot, turn, distance, range, onTarget, frames_)) steady(bot);
        legs_.stand(bot);
        return;
    }
    if (hurry_ && objective_ && target_->distance > hurryFightDistance && mode_ != Mode::Cover) {
        // The objective will not wait: shooting on the run, it stops only for enemies near by.
        if (sights_.fireWhenOn(bot, turn, distance, range, onTarget, frames_)) steady(bot);
        walkTo(bot, *objective_, true);
        return;
    }
    if (sights_.fireWhenOn(bot, turn, distance, range, onTarget, frames_)) steady(bot);
    if (mode_ == Mode::Cover) return;
    if (sights_.blockedFrames() > blockedPatience && sidestepLeft_ == 0) {
        // Something stands between: a few steps aside for a clear line.
        sidestepLeft_ = combatSidestepLength;
        sidestepSide_ = bot.draws.value() < 0.5f ? -1.0f : 1.0f;
    }
    if (sidestepLeft_ > 0) {
        --sidestepLeft_;
        if (const std::optional<engine::Vector3> right = bot.screen.viewRight()) legs_.go(bot, *right * sidestepSide_);
    } else if (distance > range) {
        walkTo(bot, target_->body, false);
    } else {
        legs_.stand(bot);
    }
}

void Combat::takeCover(Bot& bot, engine::Vector3 eye) {
    const std::vector<SeenGun> guns = bot.screen.guns();
    const SeenGun* gun = inHand(guns);
    const bool there = walkTo(bot, *cover_, true);
    if (there && coverArrivedAt_ < 0) coverArrivedAt_ = frames_;
    // Shoots back at one in sight from cover (flanked, or peeking), else watches where the enemy was.
    if (target_) {
        fight(bot, eye);
    } else {
        sights_.holdFire(bot);
        if (!remembered_.empty()) sights_.turnToward(bot, remembered_.back().head);
    }
    // Hit where it hides, or stuck on the way there: no cover after all; it fights from where it is.
    const bool exposed = coverArrivedAt_ >= 0 ? hurtAt_ > coverArrivedAt_ + coverSettle : frames_ - coverSince_ > coverReach && hurtAt_ > coverSince_ + coverSettle;
    if (exposed) {
        mode_ = Mode::Fight;
        cover_.reset();
        path_.clear();
        return;
    }
    const bool rested = coverArrivedAt_ >= 0 && frames_ - coverArrivedAt_ > coverRest && !(gun && gun->reloading) &&
                        bot.screen.health().value_or(1) >= lowHealth;
    if (rested || frames_ - coverSince_ > longestCover) {
        // Out again: back toward where the enemy was, until it is in sight.
        mode_ = Mode::Travel;
        cover_.reset();
        path_.clear();
    }
}

void Combat::travel(Bot& bot, engine::Vector3 eye) {
    sights_.holdFire(bot);
    const Remembered* recent = remembered_.empty() ? nullptr : &remembered_.back();
    for (const Remembered& r : remembered_)
        if (r.seenAt > recent->seenAt) recent = &r;
    const bool chase = recent && level(recent->body - eye).magnitude() < chaseDistance;
    std::optional<engine::Vector3> goal;
    const bool toObjective = !chase && !supply_ && objective_;
    if (chase) goal = recent->body;
    else if (supply_) goal = *supply_;
    else if (objective_) goal = *objective_;
    else if (exploreGoal_) goal = *exploreGoal_;
    if (!goal) {
        legs_.stand(bot);
        lookAround(bot);
        if (++idleFrames_ > idleBeforeExploring) {
            idleFrames_ = 0;
            // Nothing seen and nowhere to go: toward the nearest detection zone's edge (its guards
            // watch it), else some way off in a direction of its own.
            const engine::Vector3 feet = feetUnder(eye);
            if (!keepOut_.empty()) {
                const KeepOut& zone = *std::min_element(keepOut_.begin(), keepOut_.end(), [&](const KeepOut& a, const KeepOut& b) {
                    return level(a.middle - feet).magnitude() < level(b.middle - feet).magnitude();
                });
                engine::Vector3 away = level(feet - zone.middle);
                away = away.magnitude() > 0.1f ? away.normalized() : engine::Vector3{1, 0, 0};
                exploreGoal_ = zone.middle + away * (std::max(zone.extent.x, zone.extent.z) + 3);
            } else {
                const float angle = bot.draws.range(0.0f, 2 * std::numbers::pi_v<float>);
                exploreGoal_ = feet + engine::Vector3{std::cos(angle), 0, std::sin(angle)} * exploreDistance;
            }
        }
        return;
    }
    idleFrames_ = 0;
    // A careful player walks; it runs only where time presses, far from the goal.
    const bool run = hurry_ && toObjective && keepOut_.empty() && level(*goal - eye).magnitude() > runDistance;
    const bool there = walkTo(bot, *goal, run);
    if (!there) {
        objectives_.moving();
        if (hurtFrom_ && frames_ - hurtAt_ < 120) sights_.turnToward(bot, eye + *hurtFrom_ * 10.0f);
        else sights_.turnToward(bot, lookAhead(eye));
        return;
    }
    if (chase) {
        std::erase_if(remembered_, [&](const Remembered& r) { return level(r.body - eye).magnitude() < forgetDistance + 1; });
    } else if (toObjective) {
        objectives_.standing(*objective_);
    } else {
        exploreGoal_.reset();
    }
    lookAround(bot);
}

void Combat::step(Bot& bot) {
    if (frames_ % thinkEvery == 0) think(bot);
    ++frames_;
    const std::optional<engine::Vector3> eye = bot.screen.eyes();
    if (!eye) {
        legs_.stand(bot);
        sights_.holdFire(bot);
        return bot.hand.wait();
    }
    if (mode_ == Mode::Cover && cover_) takeCover(bot, *eye);
    else if (target_) fight(bot, *eye);
    else travel(bot, *eye);
    bot.hand.wait();
}

}  // namespace commando::autoplay
