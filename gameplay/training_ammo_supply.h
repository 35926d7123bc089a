#pragma once

#include "engine/core/component.h"
#include "kit/shooter/weapon_list.h"

namespace commando {

// The training range's armourer: while a target of the course still stands, the gun in hand never
// runs dry. When its last round is spent it gets its full supply again and starts reloading, so a
// player who misses can always finish the course.
class TrainingAmmoSupply : public engine::Component {
    ENGINE_COMPONENT(TrainingAmmoSupply)
public:
    engine::Ref<kit::WeaponList> weaponList;

    void listFields(engine::FieldList& fields) override;
    void update() override;

private:
    static bool targetsRemain();
};

}  // namespace commando
