/*
 * Offers ReloadLevel as a named operation, so that the active scene can be restarted by name.
 */
#include "utilities/reload_button.h"

#include "engine/core/scene.h"

namespace commando {

void Reload::listFields(engine::FieldList& fields) {
    fields.addOperation("ReloadLevel", [this] { ReloadLevel(); });
}

void Reload::ReloadLevel() { engine::loadScene(engine::activeScene().buildIndex()); }

}  // namespace commando
