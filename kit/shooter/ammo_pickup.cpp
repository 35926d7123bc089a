#include "kit/shooter/ammo_pickup.h"

#include <algorithm>
#include <limits>

#include "kit/shooter/player_rig.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"

namespace kit {

void AmmoPickup::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, rounds); }

bool AmmoPickup::giveTo(PlayerRig& rig) {
    if (rounds <= 0) return false;
    WeaponList* list = rig.weaponList.get();
    Weapon* gun = list ? list->current() : nullptr;
    if (!gun || gun->projectile) return false;
    // Saturating: a scene's count and a gun's count never add past the integer range.
    gun->ammo = gun->ammo > std::numeric_limits<int>::max() - rounds ? std::numeric_limits<int>::max() : gun->ammo + rounds;
    gun->maxAmmo = std::max(gun->maxAmmo, gun->ammo);
    return true;
}

}  // namespace kit
