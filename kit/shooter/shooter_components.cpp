/*
 * Adds the kit's shooter components to the engine's component registry, all under the same label.
 * Each add names its type as a template argument, which is why the headers of all of them are
 * included above.
 */
#include "kit/shooter/shooter_components.h"

#include "kit/shooter/ally_health.h"
#include "kit/shooter/ammo_counter.h"
#include "kit/shooter/ammo_pickup.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/first_aid_kit.h"
#include "kit/shooter/footstep_surface.h"
#include "kit/shooter/grenade.h"
#include "kit/shooter/hit_location.h"
#include "kit/shooter/hit_marker.h"
#include "kit/shooter/kill_feedback.h"
#include "kit/shooter/patrol_route.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"

namespace kit {

// A new shooter component needs its own line here and its header above. Pickup is not in the list:
// its giveTo is pure virtual, so no object of that class itself can be made.
void addShooterComponents(engine::ComponentRegistry& registry) {
    registry.add<PlayerRig>("kit: shooter");
    registry.add<PlayerHealth>("kit: shooter");
    registry.add<WeaponList>("kit: shooter");
    registry.add<Weapon>("kit: shooter");
    registry.add<Grenade>("kit: shooter");
    registry.add<FirstAidKit>("kit: shooter");
    registry.add<AmmoPickup>("kit: shooter");
    registry.add<EnemyCharacter>("kit: shooter");
    registry.add<HitLocation>("kit: shooter");
    registry.add<EnemyRegistry>("kit: shooter");
    registry.add<EnemySpawner>("kit: shooter");
    registry.add<PatrolRoute>("kit: shooter");
    registry.add<KillFeedback>("kit: shooter");
    registry.add<HitMarker>("kit: shooter");
    registry.add<AmmoCounter>("kit: shooter");
    registry.add<AllyHealth>("kit: shooter");
    registry.add<FootstepSurface>("kit: shooter");
}

}  // namespace kit
