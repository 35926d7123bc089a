/*
 * Writes the current weapon's rounds, or a reload notice, into the label at each update; the
 * weapon is looked up afresh, so a switch shows at the next update.
 */
#include "kit/shooter/ammo_counter.h"

#include "engine/text/format.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"

namespace kit {

void AmmoCounter::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, weaponList);
    COMMANDO_FIELD(fields, label);
}

void AmmoCounter::update() {
    Weapon* weapon = weaponList->current();
    if (!weapon) return;
    label->text = weapon->reloading() ? std::string("RELOADING")
                                      : engine::decimal(weapon->loaded()) + " / " + engine::decimal(weapon->reserve());
}

}  // namespace kit
