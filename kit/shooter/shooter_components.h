#pragma once

#include "engine/core/component_registry.h"

namespace kit {

// Adds the shooter kit's component types to the registry.
void addShooterComponents(engine::ComponentRegistry& registry);

}  // namespace kit
