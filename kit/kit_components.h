#pragma once

#include "engine/core/component_registry.h"

namespace kit {

// Adds the platform kit's component types to the registry, by tool.
void addKitComponents(engine::ComponentRegistry& registry);

}  // namespace kit
