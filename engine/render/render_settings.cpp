/*
 * Works out the three ambient colours for the chosen mode, and fetches the settings from the
 * current run's services.
 */
#include "engine/render/render_settings.h"

#include "engine/core/run_services.h"

namespace engine {

AmbientColors RenderSettings::ambient() const {
    switch (ambientMode) {
        case AmbientMode::Flat: return {ambientSkyColor, ambientSkyColor, ambientSkyColor};
        case AmbientMode::Trilight: return {ambientSkyColor, ambientEquatorColor, ambientGroundColor};
        case AmbientMode::Skybox: break;
    }
    if (!skybox) return {ambientSkyColor, ambientEquatorColor, ambientGroundColor};
    const Color above = skybox->color;
    // Fog pulls the horizon halfway to its own colour: a sky red of 0.2 and a fog red of 0.6 give
    // 0.4.
    const Color sides = fog ? lerp(above, fogColor, 0.5f) : above;
    const Color below{above.r * 0.3f, above.g * 0.3f, above.b * 0.3f, 1};
    return {above, sides, below};
}

RenderSettings& RenderSettings::current() { return RunServices::current().get<RenderSettings>(); }

}  // namespace engine
