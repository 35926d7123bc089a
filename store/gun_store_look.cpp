/*
 * Writes four fields straight into the current render settings through a reference, so every
 * setting not named here keeps its value.
 */
#include "store/gun_store_look.h"

#include "engine/render/render_settings.h"

namespace commando {

void applyGunStoreLook(const std::shared_ptr<engine::Material>& skybox) {
    engine::RenderSettings& look = engine::RenderSettings::current();
    look.fog = false;
    look.ambientMode = engine::AmbientMode::Flat;
    look.skybox = skybox;
    look.ambientSkyColor = engine::Color{0.653f, 0.7308f, 0.897f, 1.0f};
}

}  // namespace commando
