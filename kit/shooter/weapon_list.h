#pragma once

#include <vector>

#include "engine/core/component.h"

namespace kit {

class Weapon;

// The player's guns by numbered slot. The current slot's weapon object is active, the others are
// not. At start it takes startingSlot; each switch stores the new slot as "swapedGun".
class WeaponList : public engine::Component {
    ENGINE_COMPONENT(WeaponList)
public:
    std::vector<engine::Ref<Weapon>> weapons;  // by slot; a slot may be empty
    int startingSlot = 0;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;

    // The weapon in the slot, or none (an error line for a slot outside the list).
    Weapon* weapon(int slot) const;
    bool validSlot(int slot) const { return slot >= 0 && slot < static_cast<int>(weapons.size()); }
    // Switches to an owned weapon's slot; returns whether it switched.
    bool select(int slot);
    // The next owned weapon that is selectable in the cycle, after the current one.
    bool selectNext();
    int currentSlot() const { return current_; }
    Weapon* current() const;

private:
    int current_ = -1;
};

}  // namespace kit
