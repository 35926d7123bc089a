#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace kit {

class WeaponList;

// The HUD's round count for the weapon in hand: the rounds loaded and the rest it carries
// ("24 / 60"), or "RELOADING" while it reloads; the text is left alone when no weapon is in hand.
class AmmoCounter : public engine::Component {
    ENGINE_COMPONENT(AmmoCounter)
public:
    engine::Ref<WeaponList> weaponList;
    engine::Ref<engine::Text> label;

    void listFields(engine::FieldList& fields) override;
    void update() override;
};

}  // namespace kit
