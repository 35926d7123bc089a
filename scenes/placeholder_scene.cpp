/*
 * Gives the scene one object, "Store placeholder" for a scene "Store".
 */
#include "scenes/placeholder_scene.h"

#include "engine/core/game_object.h"

namespace commando {

void buildPlaceholderScene(engine::Scene& scene) { scene.createObject(scene.name() + " placeholder"); }

}  // namespace commando
