#pragma once

#include <memory>

#include "engine/render/material.h"

namespace commando {

// The gun store's render settings: no fog, flat ambient light in a pale sky blue, and its skybox.
// Whoever opens the gun store applies them; nothing restores the previous look.
void applyGunStoreLook(const std::shared_ptr<engine::Material>& skybox);

}  // namespace commando
