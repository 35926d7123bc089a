#pragma once

#include "engine/core/component.h"

namespace commando {

// A particle effect's timer component the scenes carry; it does nothing.
class PEDestoryTimed : public engine::Component {
    ENGINE_COMPONENT(PEDestoryTimed)
};

}  // namespace commando
