/*
 * Switches between weapon objects so that only the chosen slot's is active. Both the start and
 * selectNext go through select, which changes the active objects, current_ and the stored slot
 * together; a refused switch changes none of them.
 */
#include "kit/shooter/weapon_list.h"

#include "engine/core/log.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "kit/shooter/stored_keys.h"
#include "kit/shooter/weapon.h"

namespace kit {

void WeaponList::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, weapons);
    COMMANDO_FIELD(fields, startingSlot);
    fields.addReadOnly("currentSlot", [this] { return engine::decimal(current_); });
}

void WeaponList::onStarted() {
    if (!select(startingSlot))
        engine::logError("WeaponList " + name() + ": no owned weapon in starting slot " + engine::decimal(startingSlot));
}

Weapon* WeaponList::weapon(int slot) const {
    if (!validSlot(slot)) {
        engine::logError("WeaponList " + name() + ": no slot " + engine::decimal(slot));
        return nullptr;
    }
    return weapons[static_cast<std::size_t>(slot)].get();
}

// Unlike weapon, this logs nothing, because having no slot selected yet is an ordinary state.
Weapon* WeaponList::current() const { return validSlot(current_) ? weapons[static_cast<std::size_t>(current_)].get() : nullptr; }

bool WeaponList::select(int slot) {
    Weapon* chosen = weapon(slot);
    if (!chosen || !chosen->owned) return false;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        // The chosen slot is skipped, so selecting the current weapon again does not turn it off
        // and on.
        if (Weapon* w = weapons[i].get(); w && static_cast<int>(i) != slot) w->gameObject().setActive(false);
    }
    chosen->gameObject().setActive(true);
    current_ = slot;
    engine::Prefs::setInt(kit::stored::swapedGun, slot);
    return true;
}

bool WeaponList::selectNext() {
    const int count = static_cast<int>(weapons.size());
    for (int step = 1; step <= count; ++step) {
        // With 4 slots and slot 2 current, this tries 3, 0, 1 and lastly 2, which the next test
        // rejects. With none selected it starts at slot 0. An empty list never enters the loop, so
        // the remainder is not taken by zero.
        const int slot = ((current_ < 0 ? -1 : current_) + step) % count;
        Weapon* w = weapons[static_cast<std::size_t>(slot)].get();
        if (slot != current_ && w && w->owned && w->selectableInCycle) return select(slot);
    }
    return false;
}

}  // namespace kit
