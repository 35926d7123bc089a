#pragma once

#include "engine/core/scene.h"

namespace commando {

// Stands in for a scene of the build that is not made yet: one object named after it.
void buildPlaceholderScene(engine::Scene& scene);

}  // namespace commando
