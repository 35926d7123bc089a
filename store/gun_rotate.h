#pragma once

#include "engine/core/component.h"

namespace commando {

// Turns the gun store's 3D model on its object about its own vertical axis, 40 degrees per second
// of game time.
class GunRotate : public engine::Component {
    ENGINE_COMPONENT(GunRotate)
public:
    void update() override;
};

}  // namespace commando
