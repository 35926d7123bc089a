/*
 * Loads the stored grenade count into the weapon when enabled, then polls the weapon each frame
 * and writes a changed count to the HUD text and back to the settings.
 */
#include "gameplay/grenade_counter.h"

#include "engine/core/log.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "progress/stored_keys.h"

namespace commando {

void GrenadeText::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, granadeAmmo);
    COMMANDO_FIELD(fields, showMags);
    fields.addReadOnly("oldAmmo", [this] { return engine::decimal(oldAmmo); });
    COMMANDO_FIELD(fields, textColor);
    COMMANDO_FIELD(fields, uiTextComponent);
}

void GrenadeText::onEnabled() {
    granadeAmmo->ammo = engine::Prefs::getInt(stored::GernadeAmmo);
    uiTextComponent = getComponent<engine::Text>();
    // Resetting the remembered count makes the next update() refresh the text even if the
    // ammunition is unchanged.
    oldAmmo = unseen;
}

void GrenadeText::update() {
    const int ammo = granadeAmmo->ammo;
    if (ammo == oldAmmo) return;
    // showMags governs the text alone; the count is stored either way.
    if (showMags) uiTextComponent->text = engine::decimal(ammo);
    engine::Prefs::setInt(stored::GernadeAmmo, ammo);
    engine::logInfo(engine::decimal(engine::Prefs::getInt(stored::GernadeAmmo)));
    oldAmmo = ammo;
}

}  // namespace commando
