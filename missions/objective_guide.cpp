/*
 * Each frame, after the updates, picks one objective out of the mission's givers and turns it into
 * a HUD line, a map position and a screen marker position. lateUpdate drives it all: it refreshes
 * the cached givers, chooses by stage and distance, works out the target, finds a camera and lets
 * place() do the screen geometry. show() comes last on both ways out, since it copies the
 * objective string into the text and hides the backing when that string is empty.
 */
#include "missions/objective_guide.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/player_rig.h"
#include "missions/mission_objective.h"

namespace commando {

namespace {

// Mission objects come and go with the mission's stages; the givers are gathered again this often.
constexpr int gatherEvery = 60;

float levelDistance(engine::Vector3 a, engine::Vector3 b) { return engine::levelled(a - b).magnitude(); }

// The component kept while it stays active and enabled, else the first active one now.
template <class T>
T* kept(engine::Ref<T>& ref) {
    // The cached reference spares a search of the world on every frame; when nothing is found it
    // is cleared, and the search runs again at the next call.
    T* now = ref.get();
    if (now && now->isActiveAndEnabled()) return now;
    now = engine::World::current().findObjectOfType<T>();
    ref = now ? engine::Ref<T>(*now) : engine::Ref<T>();
    return now;
}

// The living enemy nearest to from, if any.
std::optional<engine::Vector3> nearestEnemy(const kit::EnemyRegistry* registry, engine::Vector3 from) {
    if (!registry) return std::nullopt;
    std::optional<engine::Vector3> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const kit::EnemyCharacter* enemy : registry->characters()) {
        if (enemy->dead()) continue;
        const engine::Vector3 at = enemy->transform().position();
        // Starting from infinity lets the first living enemy win; on equal distances the earlier
        // one in the registry stays.
        if (const float d = levelDistance(at, from); d < best) {
            best = d;
            nearest = at;
        }
    }
    return nearest;
}

}  // namespace

void ObjectiveGuide::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, objectiveText);
    COMMANDO_FIELD(fields, backing);
    COMMANDO_FIELD(fields, screenMarker);
    COMMANDO_FIELD(fields, mapMarker);
    COMMANDO_FIELD(fields, markerHeight);
    COMMANDO_FIELD(fields, edgeMargin);
    // What it shows, read only.
    fields.addReadOnly("objective", [this] { return objective; });
    fields.addLeaf("target", engine::Value::Kind::Vector, [this] { return engine::Value(target); }, {});
    fields.addLeaf("offScreen", engine::Value::Kind::Bool, [this] { return engine::Value(offScreen); }, {});
    fields.addLeaf("pointing", engine::Value::Kind::Float, [this] { return engine::Value(pointing); }, {});
}

void ObjectiveGuide::gatherGivers() {
    std::vector<engine::GameObject*> missions = missionsInPlay();
    // A changed mission list gathers at once, because the comparison comes first and skips the
    // countdown. With the same list, 60 calls return early and the next one gathers again.
    if (missions == gatheredFor_ && framesToGather_-- > 0) return;
    gatheredFor_ = std::move(missions);
    framesToGather_ = gatherEvery;
    givers_.clear();
    // Dropping the camera as well makes lateUpdate look it up afresh, so a rig camera that has
    // appeared since can replace the main one.
    lens_ = {};
    for (engine::GameObject* mission : gatheredFor_)
        for (engine::Component* giver : giversUnder(*mission)) givers_.emplace_back(*giver);
}

void ObjectiveGuide::show(bool onScreen, bool onMap) {
    if (screenMarker) screenMarker->setEnabled(onScreen);
    if (mapMarker) mapMarker->setEnabled(onMap);
    if (objectiveText) objectiveText->text = objective;
    if (backing) backing->setEnabled(!objective.empty());
}

void ObjectiveGuide::lateUpdate() {
    gatherGivers();
    const kit::PlayerRig* player = kept(player_);
    // Without a player, distances are measured from the world origin, so a choice is still made.
    const engine::Vector3 from = player ? player->transform().position() : engine::Vector3{};

    // The lowest stage first, then the nearest.
    std::optional<Objective> chosen;
    float chosenDistance = 0;
    for (const engine::Ref<engine::Component>& ref : givers_) {
        const engine::Component* component = ref.get();
        // A giver may have been destroyed or switched off since the last gathering, so each is
        // checked again every frame.
        if (!component || !component->isActiveAndEnabled()) continue;
        // The cast cannot give null: giversUnder keeps only components that passed the same cast.
        std::optional<Objective> next = dynamic_cast<const ObjectiveGiver*>(component)->objective();
        if (!next) continue;
        const float d = levelDistance(next->place, from);
        // Stage outranks distance: stage 0 at 50 m beats stage 1 at 5 m. Within a stage the nearer
        // wins, and on a full tie the one gathered first.
        if (!chosen || next->stage < chosen->stage || (next->stage == chosen->stage && d < chosenDistance)) {
            chosen = std::move(next);
            chosenDistance = d;
        }
    }
    if (!chosen) {
        objective.clear();
        offScreen = false;
        return show(false, false);
    }
    objective = chosen->text;
    target = chosen->place;
    // The objective's place stays the target when there is no registry or no enemy is left alive.
    if (chosen->aim == Objective::Aim::NearestEnemy)
        if (std::optional<engine::Vector3> enemy = nearestEnemy(kept(registry_), from)) target = *enemy;
    if (mapMarker) mapMarker->transform().setPosition(target);

    // The view the player sees through: the rig's own camera, else the main camera.
    if (!lens_ || !lens_->isActiveAndEnabled()) {
        const engine::GameObject* eyes = player ? player->cameraObject.get() : nullptr;
        engine::Camera* own = eyes ? eyes->getComponent<engine::Camera>() : nullptr;
        if (engine::Camera* found = own ? own : engine::Camera::main()) lens_ = *found;
    }
    const engine::Camera* lens = lens_.get();
    // With no active camera only the screen marker is hidden; the line and the map marker still
    // show.
    if (lens && !lens->isActiveAndEnabled()) lens = nullptr;
    if (lens && screenMarker) {
        const Placement at = place(lens->worldToScreenPoint(target + engine::Vector3{0, markerHeight, 0}),
                                   {engine::Camera::screenWidth, engine::Camera::screenHeight}, edgeMargin);
        offScreen = at.offScreen;
        pointing = at.pointing;
        engine::Rect& r = screenMarker->rect;
        // The rectangle is placed by its corner, so half its size is taken off to centre it on the
        // point.
        r.x = at.point.x - r.width / 2;
        r.y = at.point.y - r.height / 2;
    }
    show(lens != nullptr, true);
}

ObjectiveGuide::Placement ObjectiveGuide::place(engine::Vector3 screenPoint, engine::Vector2 screen, float margin) {
    constexpr float degrees = 180.0f / std::numbers::pi_v<float>;
    const engine::Vector2 middle{screen.x / 2, screen.y / 2};
    // At least 1 pixel, so a margin wider than half the screen cannot turn the box inside out: a
    // width of 60 with margin 40 would give -10.
    const float halfWidth = std::max(middle.x - margin, 1.0f), halfHeight = std::max(middle.y - margin, 1.0f);
    engine::Vector2 way{screenPoint.x - middle.x, screenPoint.y - middle.y};
    Placement placement;
    if (screenPoint.z > 0 && std::fabs(way.x) <= halfWidth && std::fabs(way.y) <= halfHeight) {
        placement.point = {screenPoint.x, screenPoint.y};
        return placement;
    }
    // Behind the camera the projection is mirrored through the middle; straight behind, it points down.
    if (screenPoint.z <= 0) way = {-way.x, -way.y};
    // A point on the middle has no direction; a fixed one keeps the division below finite and
    // gives the marker an edge to go to.
    if (std::fabs(way.x) < 1e-3f && std::fabs(way.y) < 1e-3f) way = {0, 1};
    // The smaller stretch meets the nearer side of the box. On 1920 x 1080 with margin 40 the box
    // is 920 x 500 either way from the middle; a way of (2000, 500) gives min(0.46, 1) = 0.46, so
    // the marker stands at (1880, 770). The infinity leaves out an axis with no offset.
    const float reach = std::min(std::fabs(way.x) > 0 ? halfWidth / std::fabs(way.x) : std::numeric_limits<float>::infinity(),
                                 std::fabs(way.y) > 0 ? halfHeight / std::fabs(way.y) : std::numeric_limits<float>::infinity());
    placement.point = {middle.x + way.x * reach, middle.y + way.y * reach};
    // For example, a way of (-100, 0), straight left, gives atan2(100, 0), which is 90 degrees.
    placement.offScreen = true;
    // Canvas y grows downwards: up the screen is -y, and anticlockwise turns up towards the left.
    placement.pointing = std::atan2(-way.x, -way.y) * degrees;
    return placement;
}

}  // namespace commando
