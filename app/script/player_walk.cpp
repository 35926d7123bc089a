#include "app/script/player_walk.h"

#include <cmath>
#include <numbers>

#include "app/autoplay/bot_hand.h"
#include "app/autoplay/combat.h"
#include "app/autoplay/screen_reader.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/run/app.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/touch_controls/touch_controls.h"

namespace commando {

namespace {

constexpr float framesPerSecond = 60;
// The stick is pushed only while the way lies within this many degrees of the view.
constexpr float walkingCone = 20;
constexpr float maxDrag = 250;
// Stuck: less than this many metres made in this many frames of walking.
constexpr int headwayFrames = 30;
constexpr float leastHeadway = 0.25f;
// How far ahead of the player's middle the ray looks for what blocks the way.
constexpr float blockerReach = 2.5f;

bool partOf(const engine::GameObject* object, const engine::GameObject* whole) {
    for (; object && whole; object = object->parent())
        if (object == whole) return true;
    return false;
}

// What stands in front of the player: the object of the first collider ahead that is not the
// player's own, if any.
engine::GameObject* blockerAhead(const kit::PlayerRig& rig, engine::Vector3 towards) {
    engine::Vector3 way = engine::levelled(towards - rig.transform().position());
    if (way.magnitude() < 1e-3f) return nullptr;
    way = way.normalized();
    engine::Vector3 from = rig.transform().position() + engine::Vector3{0, 0.3f, 0};
    float reach = blockerReach;
    engine::RaycastHit hit;
    while (engine::Physics::raycast(from, way, hit, reach)) {
        if (!partOf(hit.gameObject(), &rig.gameObject())) return hit.gameObject();
        // The player's own capsule: on from just past it.
        reach -= hit.distance + 0.01f;
        from = hit.point + way * 0.01f;
        if (reach <= 0) break;
    }
    return nullptr;
}

// Degrees to turn right (negative: left), level with the ground, from facing `facing` to facing `way`.
float levelTurn(engine::Vector3 facing, engine::Vector3 way) {
    constexpr float degrees = 180.0f / std::numbers::pi_v<float>;
    return std::atan2(facing.z * way.x - facing.x * way.z, facing.x * way.x + facing.z * way.z) * degrees;
}

}  // namespace

WalkOutcome walkPlayer(engine::App& app, const std::function<std::optional<engine::Vector3>()>& target, float seconds,
                       engine::Ref<engine::GameObject> targetObject, float arrivedWithin) {
    autoplay::BotHand hand(app);
    autoplay::ScreenReader screen(app);
    WalkOutcome outcome;
    const int limit = static_cast<int>(std::lround(seconds * framesPerSecond));
    engine::Vector3 lastPlace{};
    int walkingFrames = 0;
    for (int frame = 0;; ++frame) {
        kit::PlayerRig* rig = app.world().findObjectOfType<kit::PlayerRig>();
        std::optional<engine::Vector3> goal = target();
        if (!rig) {
            outcome.why = "no player in the scene";
            break;
        }
        outcome.stoppedAt = rig->transform().position();
        if (!goal) {
            outcome.why = "the target is gone";
            break;
        }
        outcome.metresShort = engine::levelled(*goal - outcome.stoppedAt).magnitude();
        if (outcome.metresShort <= arrivedWithin) {
            outcome.arrived = true;
            break;
        }
        if (rig->health && rig->health->dead()) {
            outcome.why = "the player is dead";
            break;
        }
        kit::TouchControls* controls = app.world().findObjectOfType<kit::TouchControls>();
        if (!controls) {
            outcome.why = "the touch controls are hidden";
            break;
        }
        if (frame >= limit) {
            outcome.why = "no time left";
            break;
        }
        // Turned level towards the goal, the view also brought level (the goal at eye height).
        const std::optional<engine::Vector3> eye = screen.eyes();
        const std::optional<engine::Vector2> view =
            eye ? screen.turnTo({goal->x, eye->y, goal->z}) : std::optional<engine::Vector2>();
        const float yaw = levelTurn(rig->transform().forward(), *goal - outcome.stoppedAt);
        hand.dragLook(autoplay::Combat::dragFor({yaw, view ? view->y : 0}, screen.lookDegreesPerPixel(), maxDrag));
        const bool ahead = std::fabs(yaw) < walkingCone;
        hand.pushStick(ahead ? engine::Vector2{0, 1} : engine::Vector2{});
        if (!ahead) {
            walkingFrames = 0;
        } else if (walkingFrames++ == 0) {
            lastPlace = outcome.stoppedAt;
        } else if (walkingFrames > headwayFrames) {
            if (engine::levelled(outcome.stoppedAt - lastPlace).magnitude() < leastHeadway) {
                engine::GameObject* blocker = blockerAhead(*rig, *goal);
                outcome.arrived = blocker && partOf(blocker, targetObject.get());
                outcome.why = blocker ? "against " + blocker->name() : "stuck";
                break;
            }
            walkingFrames = 0;
        }
        hand.wait();
    }
    hand.liftFingers();
    return outcome;
}

}  // namespace commando
