#pragma once

#include "engine/core/scene.h"
#include "engine/services/configuration.h"

namespace commando {

// The demo start-up scene: the loading screen's bar of 40 segments, a pulsing play button and the
// ad facade with the placement identifiers of the configuration.
void buildLoadingDemoScene(engine::Scene& scene, const engine::Configuration& configuration);

}  // namespace commando
