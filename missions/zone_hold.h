#pragma once

#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace engine {
class Collider;
}

namespace commando {

// The progress bar that a zone-hold objective fills while the player stands in its trigger volume.
// The bar object's first child carries the fill image. A zone component calls holdStep from its
// trigger-stay hook and leaveZone from its trigger-exit hook, for colliders tagged "Player" only.

// Whether a collider is one of the player's.
bool isPlayerCollider(const engine::Collider& other);

// One physics step with the player inside: an inactive bar is switched on empty; a bar below full
// gains step (up to 1). Returns true when the bar was full already: the zone is done.
bool holdStep(const engine::Ref<engine::GameObject>& bar, float step);

// The player left: an active bar is emptied and switched off; progress is never kept.
void leaveZone(const engine::Ref<engine::GameObject>& bar);

// A done zone puts its bar away: emptied and switched off.
void putBarAway(const engine::Ref<engine::GameObject>& bar);

// A done zone takes its icon off the mini-map: the zone object's marker is destroyed (if it has one).
void removeMiniMapMarker(engine::GameObject& zone);

// The fill image of a bar (on its first child); throws when the bar has none.
engine::Image& barFill(const engine::Ref<engine::GameObject>& bar);

}  // namespace commando
