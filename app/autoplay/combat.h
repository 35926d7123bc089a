#pragma once

#include <optional>
#include <vector>

#include "app/autoplay/legs.h"
#include "app/autoplay/objective_round.h"
#include "app/autoplay/path_finder.h"
#include "app/autoplay/screen_reader.h"
#include "app/autoplay/sights.h"

namespace commando::autoplay {

class Bot;

// The skilled player's fighting, one frame at a time, through the touch controls. It knows only
// what a player knows: the enemies it has seen (and where it saw them last), the way the damage
// arrows point, the mini-map's markers and its own health. It finds its way round walls and
// buildings on a grid of ray casts, walks to the objective (and runs where nothing threatens),
// shoots what it sees with the gun that suits the range (the sniper far, the rifle in between),
// takes cover from the enemy when it is hurt or reloading and comes out again, heals when its
// health runs low (and fetches a first-aid kit or an ammunition box from the mini-map when it needs
// one), chases enemies to where it saw them last, looks round when it knows nothing,
// and keeps out of the detection zones' sight.
class Combat {
public:
    // Frames between two looks at the targets.
    static constexpr int thinkEvery = 2;

    void step(Bot& bot);
    void reset();

    // The look-area drag (canvas pixels) that turns the view by this many degrees (right, down),
    // at this sensitivity, 0.7 of the turn a frame; at most maxDrag each way.
    static engine::Vector2 dragFor(engine::Vector2 turnDegrees, float degreesPerPixel, float maxDrag) {
        return Sights::dragFor(turnDegrees, degreesPerPixel, maxDrag);
    }

private:
    enum class Mode { Travel, Fight, Cover };
    struct Remembered {
        const void* id;
        engine::Vector3 body;
        engine::Vector3 head;
        int seenAt;
    };

    void think(Bot& bot);
    void remember(const std::vector<SeenTarget>& targets);
    void heal(Bot& bot);
    // At a pilot or hostage it hurried to, where it must stay.
    bool holdingObjective(engine::Vector3 eye) const;
    // A new point to aim at on the target, as unsteady as the distance makes it.
    void steady(Bot& bot);
    void chooseGun(Bot& bot, float distance);
    // Keeps the planned way toward the goal up to date and walks one frame of it; whether it is there.
    bool walkTo(Bot& bot, engine::Vector3 goal, bool run);
    // Where the view rests while walking: a little along the way, at eye height.
    engine::Vector3 lookAhead(engine::Vector3 eye) const;
    void fight(Bot& bot, engine::Vector3 eye);
    void travel(Bot& bot, engine::Vector3 eye);
    void takeCover(Bot& bot, engine::Vector3 eye);
    // Turns the view round slowly (nothing known) or toward where the last hit came from.
    void lookAround(Bot& bot);

    int frames_ = 0;
    Mode mode_ = Mode::Travel;
    Legs legs_;
    Sights sights_{0.35f, 5};  // a quick thumb, not an instant one
    PathFinder ground_;
    ObjectiveRound objectives_;
    std::vector<KeepOut> keepOut_;

    std::optional<SeenTarget> target_;
    int inSight_ = 0;  // enemies in sight at the last look
    std::vector<Remembered> remembered_;
    const void* aimedAt_ = nullptr;
    bool aimHead_ = false;
    engine::Vector3 aimError_{};  // the bot's own unsteadiness on this target, in metres

    std::optional<engine::Vector3> objective_;
    std::optional<engine::Vector3> supply_;  // a first-aid kit or ammunition box it needs now
    bool hurry_ = false;  // the objective will not wait (a pilot under fire, a hostage on the clock)
    int lastInSight_ = -1000;
    std::optional<engine::Vector3> hurtFrom_;  // the way the last damage arrow pointed
    int hurtAt_ = -1000;
    float lastHealth_ = 1;

    std::vector<engine::Vector3> path_;
    engine::Vector3 pathGoal_{};
    int plannedAt_ = -1000;

    std::optional<engine::Vector3> cover_;
    int coverArrivedAt_ = -1;
    int coverSince_ = 0;
    int nextCoverTry_ = 0;

    int nextHeal_ = 0;
    int nextSwitch_ = 0;
    int sidestepLeft_ = 0;
    float sidestepSide_ = 1;
    std::optional<engine::Vector3> exploreGoal_;
    int idleFrames_ = 0;
};

}  // namespace commando::autoplay
