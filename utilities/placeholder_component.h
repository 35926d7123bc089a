#pragma once

#include "engine/core/component.h"

namespace commando {

// A placeholder component the scenes carry; it does nothing.
class NewBehaviourScript : public engine::Component {
    ENGINE_COMPONENT(NewBehaviourScript)
};

}  // namespace commando
