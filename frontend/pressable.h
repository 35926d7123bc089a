#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace commando {

// Makes the button on object pressable and pulsing (on), or neither (off): its Button's interactable
// flag and its flasher's enabled flag move together. A part the object lacks is an error line naming
// who asked; the other part is still set.
void setPressable(engine::GameObject& object, bool on, std::string_view caller);

}  // namespace commando
