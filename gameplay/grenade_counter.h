#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/text.h"
#include "kit/shooter/weapon.h"

namespace commando {

// The HUD grenade counter: keeps the stored "GernadeAmmo" in step with the grenade weapon's ammunition.
class GrenadeText : public engine::Component {
    ENGINE_COMPONENT(GrenadeText)
public:
    engine::Ref<kit::Weapon> granadeAmmo;
    bool showMags = true;
    engine::Color textColor;
    engine::Ref<engine::Text> uiTextComponent;

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override;
    void update() override;

private:
    static constexpr int unseen = -512;  // the first frame always updates
    int oldAmmo = unseen;
};

}  // namespace commando
