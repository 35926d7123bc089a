/*
 * Answers what a player could read off the screen just now (buttons, texts, bars, targets,
 * markers, guns, health) by looking into the live scene. Single objects such as the player rig are
 * fetched through find, which holds on to them between calls. Buttons and targets are worked out
 * once per frame, while the lists of training targets and markers last longer and are filtered
 * again when read. Questions about the view go through camera and come back empty when there is
 * none.
 */
#include "app/autoplay/screen_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/run/app.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "damage/damage_arrow.h"
#include "gameplay/training_target.h"
#include "kit/minimap/minimap_marker.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/hit_location.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"
#include "missions/sentry_health.h"
#include "kit/touch_controls/touch_controls.h"

namespace commando::autoplay {

namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too: tolower must not be given a negative char.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The caption a player reads on a button: its own text, else the first shown text below it.
std::string caption(const engine::GameObject& object) {
    if (const auto* text = object.getComponent<engine::Text>(); text && text->enabled()) return text->text;
    // A child whose text is switched off is passed over for the next child. With no shown text at
    // all the object's name stands in.
    for (const engine::GameObject* child : object.children())
        if (const auto* text = child->getComponentInChildren<engine::Text>(); text && text->enabled()) return text->text;
    return object.name();
}

void collectButtons(const engine::GameObject& object, std::vector<SeenButton>& seen) {
    if (!object.activeInHierarchy()) return;
    for (const engine::Selectable* widget : object.getComponents<engine::Selectable>()) {
        if (!widget->interactive()) continue;
        const engine::Vector2 middle = widget->rect.centre();
        // Covered by another widget at its middle: a tap there would not reach it.
        const engine::Widget* top = engine::widgetAt(middle);
        // The topmost widget may be the button's own label or picture, so the Selectable it
        // belongs to is compared, not the widget itself.
        if (!top || top->gameObject().getComponentInParent<engine::Selectable>() != widget) continue;
        seen.push_back(SeenButton{caption(object), object.name(), middle});
    }
    for (const engine::GameObject* child : object.children()) collectButtons(*child, seen);
}

engine::Vector3 middleOf(const engine::GameObject& object) {
    if (const auto* collider = object.getComponent<engine::Collider>(); collider && collider->enabled())
        return collider->bounds().center;
    return object.transform().position();
}

}  // namespace

template <class T>
T* ScreenReader::find(engine::Ref<T>& kept) const {
    // Searches the whole world only when the kept object is gone or inactive. While none exists
    // every call searches again, and callers must expect null.
    if (T* found = kept.get(); found && found->gameObject().activeInHierarchy()) return found;
    T* found = app_.world().findObjectOfType<T>();
    kept = found ? engine::Ref<T>(*found) : engine::Ref<T>();
    return found;
}

// The camera the player looks through: the player rig's own, else the main camera.
const engine::Camera* ScreenReader::camera() const {
    const kit::PlayerRig* rig = find(rig_);
    const engine::GameObject* eyes = rig ? rig->cameraObject.get() : nullptr;
    if (const engine::Camera* own = eyes ? eyes->getComponent<engine::Camera>() : nullptr) return own;
    return engine::Camera::main();
}

// Must run before buttons_ or targets_ is read. Within one frame a list once kept stands, even
// when something changes after it was made.
void ScreenReader::lookAgainIfNewFrame() const {
    if (lookFrame_ == app_.clock().frame) return;
    lookFrame_ = app_.clock().frame;
    buttons_.reset();
    targets_.reset();
}

std::vector<SeenButton> ScreenReader::buttons() const {
    lookAgainIfNewFrame();
    if (buttons_) return *buttons_;
    std::vector<SeenButton> seen;
    const engine::SceneManager& scenes = app_.scenes();
    for (const engine::Scene* scene : {&scenes.active(), &scenes.survivors()})
        for (const engine::GameObject* root : scene->rootObjects()) collectButtons(*root, seen);
    buttons_ = seen;
    return seen;
}

// The first match in the order of the hierarchy wins, by caption or by object name, upper and
// lower case being the same.
std::optional<SeenButton> ScreenReader::button(std::string_view wanted) const {
    for (SeenButton& seen : buttons())
        if (sameText(seen.label, wanted) || sameText(seen.name, wanted)) return seen;
    return std::nullopt;
}

// The whole text has to match, apart from upper and lower case. A longer text that contains the
// wanted words does not count.
bool ScreenReader::showsText(std::string_view wanted) const {
    for (const auto& object : app_.world().objects()) {
        if (!object->activeInHierarchy()) continue;
        const auto* text = object->getComponent<engine::Text>();
        if (text && text->enabled() && sameText(text->text, wanted)) return true;
    }
    return false;
}

// The object's name must match exactly, case included. With a panel named, the text must lie below
// it, at whatever depth; texts of the same name elsewhere are passed over and the search goes on.
std::optional<std::string> ScreenReader::textOf(std::string_view objectName, std::string_view panelName) const {
    for (const auto& object : app_.world().objects()) {
        if (!object->activeInHierarchy() || object->name() != objectName) continue;
        const auto* text = object->getComponent<engine::Text>();
        if (!text || !text->enabled()) continue;
        if (!panelName.empty()) {
            const engine::GameObject* up = object->parent();
            while (up && up->name() != panelName) up = up->parent();
            if (!up) continue;
        }
        return text->text;
    }
    return std::nullopt;
}

// Reads a value off the widths drawn: for "Damage", an object "Rifle Damage Bar" 60 wide beside a
// "Rifle Damage Track" 120 wide gives 0.5. The first such pair found is the answer.
std::optional<float> ScreenReader::shownBar(std::string_view characteristic) const {
    const std::string bar = " " + std::string(characteristic) + " Bar";
    for (const auto& object : app_.world().objects()) {
        const std::string& name = object->name();
        // The name must be longer than the ending, which also keeps the subtraction from going
        // below zero before compare uses it as a position.
        if (!object->activeInHierarchy() || name.size() <= bar.size() || name.compare(name.size() - bar.size(), bar.size(), bar) != 0)
            continue;
        const std::string track = name.substr(0, name.size() - bar.size()) + " " + std::string(characteristic) + " Track";
        const auto* fill = object->getComponent<engine::Image>();
        const engine::GameObject* up = object->parent();
        if (!fill || !up) continue;
        for (const engine::GameObject* sibling : up->children())
            if (sibling->name() == track)
                if (const auto* whole = sibling->getComponent<engine::Image>(); whole && whole->rect.width > 0)
                    return fill->rect.width / whole->rect.width;
    }
    return std::nullopt;
}

bool ScreenReader::shows(std::string_view objectName) const {
    for (const auto& object : app_.world().objects())
        if (object->activeInHierarchy() && object->name() == objectName) return true;
    return false;
}

bool ScreenReader::touchControlsShown() const {
    const kit::TouchControls* controls = find(controls_);
    return controls && controls->enabled();
}

const std::string& ScreenReader::sceneName() const { return app_.scenes().active().name(); }

std::optional<engine::Vector3> ScreenReader::eyes() const {
    // A camera alone is not enough: without a player there are no eyes, and so no objectives or
    // damage directions either.
    if (!find(player_)) return std::nullopt;
    const engine::Camera* lens = camera();
    if (!lens) return std::nullopt;
    return lens->transform().position();
}

std::optional<engine::Vector3> ScreenReader::viewRight() const {
    const engine::Camera* lens = camera();
    if (!lens) return std::nullopt;
    return lens->transform().right();
}

std::optional<engine::Vector3> ScreenReader::viewForward() const {
    const engine::Camera* lens = camera();
    if (!lens) return std::nullopt;
    engine::Vector3 forward = lens->transform().forward();
    forward.y = 0;
    // Looking straight up or down leaves no direction on the ground, and nothing that could be
    // normalised.
    if (forward.magnitude() < 1e-4f) return std::nullopt;
    return forward.normalized();
}

std::optional<engine::Vector3> ScreenReader::onScreen(engine::Vector3 world) const {
    const engine::Camera* lens = camera();
    if (!lens) return std::nullopt;
    return lens->worldToScreenPoint(world);
}

std::optional<engine::Vector2> ScreenReader::turnTo(engine::Vector3 world) const {
    const engine::Camera* lens = camera();
    if (!lens) return std::nullopt;
    const engine::Vector3 view = lens->transform().rotation().inverse() * (world - lens->transform().position());
    constexpr float degrees = 180.0f / std::numbers::pi_v<float>;
    const float level = std::sqrt(view.x * view.x + view.z * view.z);
    // Degrees to turn, right and down counted positive: a point 1 m ahead and 1 m to the right
    // gives (45, 0), one 1 m ahead and 1 m up gives (0, -45).
    return engine::Vector2{std::atan2(view.x, view.z) * degrees, -std::atan2(view.y, level) * degrees};
}

float ScreenReader::lookDegreesPerPixel() const {
    const kit::PlayerRig* rig = find(rig_);
    return (rig ? rig->lookSpeed : 2.0f) * engine::Input::mouseAxisScale;
}

// Lists hidden targets as well, with inSight false. The order, nearest first, is relied upon:
// RushCombat takes the first one in sight as the nearest.
std::vector<SeenTarget> ScreenReader::targets() const {
    lookAgainIfNewFrame();
    if (targets_) return *targets_;
    std::vector<SeenTarget> seen;
    const engine::Camera* lens = camera();
    if (!lens) return seen;
    const engine::Vector3 eye = lens->transform().position();

    // Whether a ray from the eyes to this point meets the target first.
    auto clearLine = [&](engine::Vector3 point, const engine::GameObject& target) {
        const engine::Vector3 toPoint = point - eye;
        const float length = toPoint.magnitude();
        if (length <= 0) return true;
        const engine::Vector3 direction = toPoint * (1.0f / length);
        // From the eyes, as a shot goes.
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(eye, direction, hit, length + 1)) return false;
        for (const engine::GameObject* o = hit.gameObject(); o; o = o->parent())
            if (o == &target) return true;
        return false;
    };
    auto add = [&](const engine::GameObject& target, engine::Vector3 body, engine::Vector3 head) {
        // The object's address serves as the id. underCrossHair returns the same kind of address,
        // so the two can be compared.
        SeenTarget t{body, head, (body - eye).magnitude(), false, &target};
        const engine::Vector3 screen = lens->worldToScreenPoint(body);
        // The ray comes last and is cast only for a body within the screen. It is the body that
        // decides: a target with only its head showing is not in sight.
        t.inSight = screen.z > 0 && screen.x >= 0 && screen.x < engine::Camera::screenWidth && screen.y >= 0 &&
                    screen.y < engine::Camera::screenHeight && clearLine(body, target);
        seen.push_back(t);
    };

    const kit::EnemyRegistry* registry = find(registry_);
    for (const kit::EnemyCharacter* enemy : registry ? registry->characters() : std::vector<kit::EnemyCharacter*>()) {
        if (!enemy || !enemy->isActiveAndEnabled() || enemy->dead()) continue;
        const engine::GameObject& object = enemy->gameObject();
        const engine::Vector3 body = middleOf(object);
        // Without an active head part among its direct children, the body stands in for the head.
        engine::Vector3 head = body;
        for (const engine::GameObject* child : object.children()) {
            const auto* location = child->getComponent<kit::HitLocation>();
            if (location && child->activeInHierarchy() && location->part == kit::BodyPart::Head) head = middleOf(*child);
        }
        add(object, body, head);
    }
    // A training target below one hit point no longer counts (and takes no damage).
    if (targetsOfLoad_ != app_.scenes().history().size()) {
        // Gathered again only when the length of the scene history changes. Whether a target is
        // active and whole is asked below, each time the list is made.
        targetsOfLoad_ = app_.scenes().history().size();
        trainingTargets_.clear();
        for (BreakableObject* target : app_.world().findObjectsOfType<BreakableObject>(true)) trainingTargets_.emplace_back(*target);
    }
    for (const engine::Ref<BreakableObject>& kept : trainingTargets_) {
        const BreakableObject* target = kept.get();
        if (!target || !target->gameObject().activeInHierarchy() || target->hitPoints < 1) continue;
        const engine::Vector3 middle = middleOf(target->gameObject());
        add(target->gameObject(), middle, middle);
    }
    // Stable, so that at equal distances enemies stay ahead of training targets instead of the
    // order being left to the library.
    std::stable_sort(seen.begin(), seen.end(), [](const SeenTarget& a, const SeenTarget& b) { return a.distance < b.distance; });
    targets_ = seen;
    return seen;
}

const void* ScreenReader::underCrossHair() const {
    const engine::Camera* lens = camera();
    if (!lens) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(lens->transform().position(), lens->transform().forward(), hit)) return nullptr;
    // Climbs from the collider met to the nearest parent that is an enemy or a training target. A
    // dead or broken one gives null at once, without looking further up.
    for (const engine::GameObject* o = hit.gameObject(); o; o = o->parent()) {
        if (const auto* enemy = o->getComponent<kit::EnemyCharacter>()) return enemy->dead() ? nullptr : o;
        if (const auto* target = o->getComponent<BreakableObject>()) return target->hitPoints < 1 ? nullptr : o;
    }
    return nullptr;
}

void ScreenReader::gatherMarkers() const {
    // Gathered again when the scene or its number of objects changes (a copy brought its own marker).
    const std::pair<std::size_t, std::size_t> now{app_.scenes().history().size(), app_.world().objects().size()};
    if (markersOf_ == now) return;
    markersOf_ = now;
    markers_.clear();
    // Markers on or below an enemy are left out, so markers and objectives do not list enemies.
    for (kit::MiniMapMarker* marker : app_.world().findObjectsOfType<kit::MiniMapMarker>(true))
        if (!marker->gameObject().getComponentInParent<kit::EnemyCharacter>()) markers_.emplace_back(*marker);
}

std::optional<float> ScreenReader::crossHairDistance() const {
    const engine::Camera* lens = camera();
    engine::RaycastHit hit;
    if (!lens || !engine::Physics::raycast(lens->transform().position(), lens->transform().forward(), hit)) return std::nullopt;
    return hit.distance;
}

std::vector<SeenMarker> ScreenReader::markers() const {
    std::vector<SeenMarker> seen;
    gatherMarkers();
    for (const engine::Ref<kit::MiniMapMarker>& kept : markers_) {
        const kit::MiniMapMarker* marker = kept.get();
        if (!marker || !marker->gameObject().activeInHierarchy() || !marker->shown()) continue;
        SeenMarker mark{marker->transform().position(), marker->icon, {}};
        // With a collider the mark takes the zone's middle and half its size, as KeepOut counts
        // them. Without one the marker's own position stays, which is what objectives uses in
        // either case.
        if (const auto* zone = marker->gameObject().getComponent<engine::Collider>(); zone && zone->enabled()) {
            const engine::Bounds bounds = zone->bounds();
            mark.position = bounds.center;
            mark.extent = bounds.extents;
        }
        seen.push_back(mark);
    }
    return seen;
}

std::vector<engine::Vector3> ScreenReader::objectives() const {
    std::vector<engine::Vector3> marks;
    const std::optional<engine::Vector3> eye = eyes();
    if (!eye) return marks;
    gatherMarkers();
    for (const engine::Ref<kit::MiniMapMarker>& kept : markers_) {
        const kit::MiniMapMarker* marker = kept.get();
        if (!marker || !marker->gameObject().activeInHierarchy() || !marker->shown()) continue;
        // A detection zone is a place to keep out of, not one to go to; supplies are picked up on need.
        if (marker->icon == detectionZoneIcon || isSupply(marker->icon)) continue;
        marks.push_back(marker->transform().position());
    }
    // Nearest first is the order in which ObjectiveRound::choose expects its marks.
    std::stable_sort(marks.begin(), marks.end(), [&](engine::Vector3 a, engine::Vector3 b) {
        return (a - *eye).magnitude() < (b - *eye).magnitude();
    });
    return marks;
}

std::optional<float> ScreenReader::health() const {
    const kit::PlayerHealth* player = find(player_);
    if (!player || player->maxHitPoints <= 0) return std::nullopt;
    // A share from 0 to 1: 150 of 100 gives 1, and -20 of 100 gives 0.
    return std::clamp(player->hitPoints / player->maxHitPoints, 0.0f, 1.0f);
}

std::vector<SeenGun> ScreenReader::guns() const {
    std::vector<SeenGun> seen;
    const kit::WeaponList* list = find(weapons_);
    if (!list) return seen;
    const kit::Weapon* current = list->current();
    for (const engine::Ref<kit::Weapon>& kept : list->weapons) {
        kit::Weapon* gun = kept.get();
        if (!gun || !gun->owned) continue;
        const bool thrown = static_cast<bool>(gun->projectile);
        // Guns outside the cycle are left out, except thrown ones, which are listed even when
        // cycling does not reach them.
        if (!gun->selectableInCycle && !thrown) continue;
        SeenGun g;
        g.id = gun;
        g.name = gun->gameObject().name();
        g.ammo = gun->ammo;
        g.loaded = gun->loaded();
        g.magazineSize = gun->magazineSize;
        g.reloading = gun->reloading();
        g.range = gun->range;
        g.damage = gun->damage;
        g.fireRate = gun->fireRate;
        g.inHand = gun == current;
        g.thrown = thrown;
        seen.push_back(g);
    }
    return seen;
}

// Speaks of the weapon now in hand: after a change of weapon it is the new one's last hit that
// counts. Whether what was hit is still alive is not asked.
bool ScreenReader::lastShotHit() const {
    const kit::WeaponList* list = find(weapons_);
    const kit::Weapon* gun = list ? list->current() : nullptr;
    const engine::GameObject* hit = gun ? gun->lastHit.get() : nullptr;
    for (const engine::GameObject* o = hit; o; o = o->parent())
        if (o->getComponent<kit::EnemyCharacter>() || o->getComponent<BreakableObject>() || o->getComponent<EnemyHealth>())
            return true;
    return false;
}

// The player's address goes along so that a caller can tell whether two readings belong to the
// same player object. The number is the raw one, not the share that health gives.
std::optional<std::pair<const void*, float>> ScreenReader::hitPoints() const {
    const kit::PlayerHealth* player = find(player_);
    if (!player) return std::nullopt;
    return std::pair<const void*, float>{player, player->hitPoints};
}

std::vector<engine::Vector3> ScreenReader::damageDirections() const {
    std::vector<engine::Vector3> ways;
    const std::optional<engine::Vector3> eye = eyes();
    if (!eye) return ways;
    for (const UIDamageIndicator* arrow : app_.world().findObjectsOfType<UIDamageIndicator>()) {
        if (!arrow->gameObject().activeInHierarchy()) continue;
        // attackDirection is treated as a point in the world: the way to it from the eyes is
        // worked out here and flattened to the ground.
        engine::Vector3 way = arrow->attackDirection - *eye;
        way.y = 0;
        if (way.magnitude() > 0.01f) ways.push_back(way.normalized());
    }
    return ways;
}

std::optional<std::string> ScreenReader::failedReason() const {
    // These must be the words the game shows, as whole texts apart from case. If several are
    // shown, the earliest in this list is returned.
    for (const char* reason : {"You were killed", "Time is up", "The pilot was killed", "You were spotted"})
        if (showsText(reason)) return std::string(reason);
    return std::nullopt;
}

// Commas and spaces are skipped, so "1,250 XP" reads 1250 and "12 30" reads 1230. A sign before
// the digits is ignored: "-5" reads 5. A text without digits gives none, not 0.
std::optional<int> numberIn(std::string_view text) {
    long long value = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            any = true;
            // Held at the largest int after each digit, so a long row of digits cannot overflow:
            // "99999999999" reads 2147483647.
            value = std::min<long long>(value * 10 + (c - '0'), 2147483647);
        } else if (c != ',' && c != ' ' && any) {
            break;  // "3/8" reads 3
        }
    }
    if (!any) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace commando::autoplay
