/*
 * Checks the gun in hand on each update and refills it from its own maxAmmo once ammo is down to 0
 * while a BreakableObject is still undestroyed.
 */
#include "gameplay/training_ammo_supply.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "gameplay/training_target.h"
#include "kit/shooter/weapon.h"

namespace commando {

void TrainingAmmoSupply::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, weaponList); }

void TrainingAmmoSupply::update() {
    kit::WeaponList* list = weaponList.get();
    kit::Weapon* weapon = list ? list->current() : nullptr;
    // Thrown weapons (the grenades) keep their stored count.
    if (!weapon || weapon->projectile || weapon->ammo > 0 || weapon->maxAmmo <= 0 || !targetsRemain()) return;
    // The supply is restored before the reload starts. With ammo above 0 again, the next update
    // returns early, so one empty gun triggers one refill.
    weapon->ammo = weapon->maxAmmo;
    weapon->reload();
    engine::logInfo("Training: " + weapon->gameObject().name() + " supplied with " + engine::decimal(weapon->ammo) +
                    " rounds");
}

// Asked last in update's condition, so this world search runs only when the gun is empty.
bool TrainingAmmoSupply::targetsRemain() {
    for (const BreakableObject* target : engine::World::current().findObjectsOfType<BreakableObject>())
        if (!target->destroyed()) return true;
    return false;
}

}  // namespace commando
