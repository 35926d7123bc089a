#pragma once

#include "engine/core/scene.h"
#include "engine/services/configuration.h"

namespace commando {

// The scenes of the build with their build indices: 0 the start-up scene, 1 "Store",
// 2 "hut testing", 3 "desert testing".
void addBuildScenes(engine::SceneManager& scenes, const engine::Configuration& configuration);

}  // namespace commando
