#pragma once

#include "engine/core/component_registry.h"

namespace commando {

// Every component type the scenes are made of, grouped by subsystem: the engine's, then the game's.
const engine::ComponentRegistry& componentIndex();

}  // namespace commando
