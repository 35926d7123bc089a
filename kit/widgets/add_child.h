#pragma once

#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace kit {

// A copy of the template as the last child of parent, at the parent's own place (local position
// zero, no rotation, scale one) and on the parent's layer. None (with an error line) for an empty
// template.
engine::GameObject* addChild(engine::GameObject& parent, const engine::Template& from);

}  // namespace kit
