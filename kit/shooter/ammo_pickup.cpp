#include "kit/shooter/ammo_pickup.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"

namespace kit {

void AmmoPickup::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, rounds); }

void AmmoPickup::onTriggerEnter(engine::Collider& other) {
    if (used_ || rounds <= 0) return;
    PlayerRig* rig = other.gameObject().getComponentInParent<PlayerRig>();
    if (!rig) return;
    if (PlayerHealth* health = rig->health.get(); health && health->dead()) return;
    WeaponList* list = rig->weaponList.get();
    Weapon* gun = list ? list->current() : nullptr;
    if (!gun || gun->projectile) return;
    // Saturating: a scene's count and a gun's count never add past the integer range.
    gun->ammo = gun->ammo > std::numeric_limits<int>::max() - rounds ? std::numeric_limits<int>::max() : gun->ammo + rounds;
    gun->maxAmmo = std::max(gun->maxAmmo, gun->ammo);
    used_ = true;
    engine::destroy(gameObject());
}

}  // namespace kit
