#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"

namespace kit {

class AllyHealth;
class PatrolRoute;
class EnemyRegistry;
class PlayerHealth;

// What an enemy is doing. Idle: at its post or on its patrol route, unaware of the player.
enum class EnemyState { Idle, Alerted, Chasing, Attacking, Dead, InCover, Flanking, Searching, Returning };
std::string_view stateName(EnemyState state);

// An enemy soldier: hit points and an AI that fights as a soldier does.
// Unaware (Idle) it keeps its post and looks round, walks its patrol route, or (holdPosition, a
// sniper) stays where it stands. It sees the player within a cone of sightAngle degrees out to
// sightRange when nothing solid stands between its eyes and the player (nearSenseRange all round);
// it hears the player's shots (and a comrade's fire) within hearingRadius and notices a neighbour's
// death it can see.
// Once it notices it reacts in alertTime, then takes cover near it (a place out of the player's line
// at coverHeight), fires in bursts of burstShots at fireRate with a pause of burstPause between
// bursts, each shot hitting with a chance that falls with distance and with the player's speed and
// rises while it keeps aiming. When it cannot see the player from cover it flanks, then chases to
// the last place it saw the player, searches there for searchSeconds and, after calmSeconds without
// a sight of the player, goes back to its post or route. With no line of fire to the player it fires
// at an ally in range (AllyHealth) instead. A target that is gone (dead, spared at the end of the
// mission) or a cease-fire ends its fire.
// The AI thinks thinkInterval seconds apart (all ray casts happen then); between thoughts each frame
// only carries out the last decision. It joins the scene's enemy registry while it is alive and
// active; once dead its colliders are switched off. Its object carries a kinematic body, so that
// trigger volumes (zones, doors) notice it as it walks. A dead enemy tips over backwards about its
// feet in fallSeconds of game time and lies there.
// An enemy placed badly (its post inside a wall or under the ground, a route of one point or with a
// point in a wall, boxed in with no line anywhere) is an error line at start and stands at its post.
class EnemyCharacter : public engine::Component {
    ENGINE_COMPONENT(EnemyCharacter)
public:
    float hitPoints = 100;
    // Senses.
    float sightRange = 30;
    float sightAngle = 150;      // the whole cone, degrees; 360 sees all round
    float nearSenseRange = 3;    // the player this close is noticed whichever way it faces
    float hearingRadius = 35;    // a player's shot this close alerts it
    float alertTime = 0.5f;      // reaction: seconds between noticing and acting
    // Unaware.
    engine::Ref<PatrolRoute> route;  // none: it keeps its post
    float patrolSpeed = 1.5f;        // metres per second along the route and back to the post
    float lookAroundAngle = 45;      // at its post it turns this far to either side of its facing
    float lookAroundSeconds = 3;     // between turns
    bool holdPosition = false;       // a sniper: never leaves where it stands, not even for cover
    // Fighting.
    float attackRange = 12;
    float moveSpeed = 3;         // metres per second, chasing, flanking and running for cover
    float fireRate = 2;          // shots per second within a burst
    int burstShots = 3;          // shots per burst; 0 or less: no pauses
    float burstPause = 1.2f;     // seconds between bursts
    float damage = 5;            // per shot that hits
    float accuracy = 0.7f;       // chance to hit a standing player close by, first shot
    float halfAccuracyRange = 25;  // at this distance the chance is half
    float movingPenalty = 0.5f;  // share of the chance lost against a player at movingPenaltySpeed
    float movingPenaltySpeed = 5;  // metres per second
    float aimBonus = 0.4f;       // share of the chance gained by aiming aimSeconds without a break
    float aimSeconds = 3;
    // Cover, flanking, search.
    bool useCover = true;
    float coverRadius = 8;       // how far it looks for cover
    float coverHeight = 1;       // where cover must block the player's line (a crouching soldier)
    float coverSeconds = 3;      // in cover without a line to the player this long: it flanks
    float flankDistance = 8;     // how far aside of the player's line it flanks
    float searchSeconds = 8;     // at the last place it saw the player
    float searchRadius = 6;
    float calmSeconds = 25;      // without a sight of the player this long: back to its post or route
    float clearSightDistance = 1.5f;  // boxed in closer than this all round: no line anywhere
    // Body.
    float thinkInterval = 0.1f;
    float stepAhead = 1;       // how far ahead the steering looks for obstacles
    float eyeHeight = 1.5f;    // where it looks and fires from, above its position
    float fallSeconds = 0.6f;  // from the killing hit to lying on the ground
    int obstacleMask = engine::Physics::allLayers;
    engine::Ref<PlayerHealth> target;         // the player; found by the tag "Player" when empty
    engine::Ref<EnemyRegistry> registry;      // the scene's registry when empty
    // Played through the audio source on the enemy: each shot, the shout when it notices the
    // player, and its death.
    std::shared_ptr<engine::AudioClip> shotSound, alertSound, deathSound;

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override;
    void onStarted() override;
    void onDisabled() override;
    void update() override;

    // Takes hit points away; returns whether this hit killed the enemy. The dead take no damage.
    bool takeDamage(float amount);
    // Told where the player is (a hit, a grenade, reinforcements, a mission alarm): it reacts and
    // hunts the player until it sees it.
    void alert();
    // Something happened at place (a shot heard, a neighbour seen falling): it reacts and goes to see.
    void alertTo(engine::Vector3 place);
    // A player's shot fired at place: alerts it when within hearingRadius.
    void hearShot(engine::Vector3 place);
    // A comrade firing at place: one keeping watch within hearingRadius comes to see.
    void hearGunfire(engine::Vector3 place);
    // Whether it sees point now: within its cone and range, no solid in the way (the aimed-at
    // character, when given, does not block).
    bool sees(engine::Vector3 point, const engine::Component* aimedAt = nullptr) const;
    // The chance that its next shot at a player distance metres away, moving at playerSpeed, hits
    // after aiming aimedFor seconds.
    float hitChance(float distance, float playerSpeed, float aimedFor) const;
    // Fires no more (the mission is over).
    void ceaseFire() { ceaseFire_ = true; }
    EnemyState state() const { return state_; }
    bool dead() const { return state_ == EnemyState::Dead; }
    // Placed badly (see above): it keeps its post whatever happens.
    bool misplaced() const { return misplaced_; }
    // Where it stands guard: where it stood at start (on its parent, which may move: a train).
    engine::Vector3 post() const;
    // The last place it saw (or was told or heard) the player.
    engine::Vector3 lastKnownPlace() const { return lastKnown_; }
    // How far the dead body has tipped over, 0 (standing) to 1 (lying); 0 while alive.
    float fallen() const { return fallen_; }
    // Game time of its last shot and of the last hit it took and lived; -1 before the first.
    double lastShotTime() const { return lastShotAt_; }
    double lastHitTime() const { return lastHitAt_; }
    float moveSpeedNow() const { return velocity_.magnitude(); }
    int shotsFired() const { return shotsFired_; }
    int shotsHit() const { return shotsHit_; }
    // What is wrong with where it stands, as error lines naming it (none: nothing); a fault of its
    // route is the route's own line.
    std::vector<std::string> placementFaults() const;

private:
    void think();
    void die();
    void fall(float dt);
    // Unaware: at its post it looks round, on a route it walks and pauses.
    void keepWatch(float elapsed);
    // Walks back to its post (or the route point it left for); whether it is there.
    bool goHome();
    // Aware of the player (or of something): react, fight, flank, chase, search, calm down.
    void hunt(PlayerHealth& player, bool seen, float elapsed);
    // The player in sight, range metres away: close in, run for cover, fire bursts.
    void fight(PlayerHealth& player, float range, float elapsed);
    void startFlank();
    void searchAround(float elapsed);
    void calmDown();
    // Walks towards place at speed; whether it is done: there (within a step) or stuck.
    bool walkTo(engine::Vector3 place, float speed);
    void stand();
    void face(engine::Vector3 place);
    bool canMove() const { return !holdPosition && !misplaced_; }
    void notice(engine::Vector3 place, bool told);
    bool withinHearing(engine::Vector3 place) const;
    // A place within coverRadius out of the player's line at coverHeight, with a line at its eyes,
    // that it can run to straight.
    bool findCover(const PlayerHealth& player, engine::Vector3& cover) const;
    void steer(engine::Vector3 towards, float speed);
    // Whether nothing but the aimed-at character stands between the eyes and to.
    bool clearLine(engine::Vector3 eye, engine::Vector3 to, const engine::Component* aimedAt) const;
    AllyHealth* allyInRange(engine::Vector3 from, engine::Vector3 eye) const;
    // Whether the rifle is ready (the burst's rhythm); when it is, the shot is counted as fired.
    bool readyToFire();
    // The shot's sound, flash and tracer to end.
    void fire(engine::Vector3 end);
    void checkPlacement();
    void registerWithRegistry();
    void tellNeighboursOfDeath();
    static void switchOffColliders(engine::GameObject& object);

    EnemyState state_ = EnemyState::Idle;
    float thinkClock_ = 0;
    float alertedFor_ = 0;
    float fireCooldown_ = 0;
    int burstLeft_ = 0;  // shots left in the running burst
    bool ceaseFire_ = false;
    bool misplaced_ = false;
    bool started_ = false;
    std::vector<engine::Ref<AllyHealth>> allies_;  // the scene's allies, looked up when enabled
    engine::Vector3 velocity_{};
    float fallen_ = 0;
    double lastShotAt_ = -1, lastHitAt_ = -1;
    double lastCallAt_ = -1;  // when its firing last called its comrades
    engine::Quaternion standing_;  // the rotation it died in
    // Post and route.
    engine::Vector3 post_{};          // in its parent's space
    engine::Quaternion postRotation_;  // in its parent's space
    float watchClock_ = 0;  // at the post: seconds since the last turn; on a route: of the pause
    int lookStep_ = 0;
    int routePoint_ = 0;
    bool routeForward_ = true;
    bool routeUsable_ = false;
    // The hunt.
    bool told_ = false;         // told where the player is: follows it until it sees it
    bool everSaw_ = false;      // saw the player during this hunt
    engine::Vector3 lastKnown_{};
    engine::Vector3 lastSeenPlace_{};
    double lastSeenAt_ = -1;
    float unseenFor_ = 0;       // seconds without a sight of the player
    float aimedFor_ = 0;        // seconds of aim at the player without a break
    float playerSpeed_ = 0;     // as it last saw the player move
    bool coverSought_ = false;
    bool atCover_ = false;
    engine::Vector3 cover_{};
    bool flanked_ = false;
    engine::Vector3 flankPoint_{};
    float searchFor_ = 0;
    engine::Vector3 searchPoint_{};
    int shotsFired_ = 0, shotsHit_ = 0;
};

}  // namespace kit
