#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace commando {

// The jungle's night look: fog colour #304687 (parsed into parsedFog), a blue ambient sky, the night
// sky, the night light on instead of the day light, fog density 0.012. Fog switch, fog mode and
// ambient mode stay as they are.
void applyNightLook(engine::Color& parsedFog, const std::shared_ptr<engine::Material>& nightSky,
                    const engine::Ref<engine::GameObject>& dayLight, const engine::Ref<engine::GameObject>& nightLight);

}  // namespace commando
