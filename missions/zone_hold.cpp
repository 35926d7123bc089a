/*
 * Implements hold-to-fill progress for the mission zones. No progress is stored here: the bar's
 * active flag tells whether a hold is running and its fill amount how far it has come, so callers
 * must pass the same bar each time.
 */
#include "missions/zone_hold.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "kit/minimap/minimap_marker.h"

namespace commando {

bool isPlayerCollider(const engine::Collider& other) { return other.gameObject().compareTag("Player"); }

engine::Image& barFill(const engine::Ref<engine::GameObject>& bar) {
    engine::GameObject* child = bar->child(0);
    engine::Image* fill = child ? child->getComponent<engine::Image>() : nullptr;
    if (!fill) throw engine::MissingReference("the progress bar " + bar->name() + " has no fill image on its first child");
    return *fill;
}

bool holdStep(const engine::Ref<engine::GameObject>& bar, float step) {
    if (!bar->activeSelf()) {
        bar->setActive(true);
        barFill(bar).setFillAmount(0);
    }
    engine::Image& fill = barFill(bar);
    // Completion is reported one call late: with a step of 0.5, two calls fill the bar and return
    // false, and the third returns true.
    if (fill.fillAmount() < 1) {
        fill.setFillAmount(fill.fillAmount() + step);
        return false;
    }
    return true;
}

void leaveZone(const engine::Ref<engine::GameObject>& bar) {
    if (!bar->activeSelf()) return;
    barFill(bar).setFillAmount(0);
    bar->setActive(false);
}

void putBarAway(const engine::Ref<engine::GameObject>& bar) {
    barFill(bar).setFillAmount(0);
    bar->setActive(false);
}

void removeMiniMapMarker(engine::GameObject& zone) {
    if (auto* marker = zone.getComponent<kit::MiniMapMarker>()) engine::destroy(*marker);
}

}  // namespace commando
