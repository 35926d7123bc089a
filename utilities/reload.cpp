/*
 * Loads the active scene again through its own build index.
 */
#include "utilities/reload.h"

#include "engine/core/scene.h"

namespace commando {

void Reload::ReloadLevel() { engine::loadScene(engine::activeScene().buildIndex()); }

}  // namespace commando
