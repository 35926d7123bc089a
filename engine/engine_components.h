#pragma once

#include "engine/core/component_registry.h"

namespace engine {

// Adds the engine's own component types to the registry, by subsystem.
void addEngineComponents(ComponentRegistry& registry);

}  // namespace engine
