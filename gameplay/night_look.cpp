/*
 * Switches the shared render settings and two light objects from day to night in one pass. Both
 * lights are dereferenced unchecked, so the caller must pass live objects; the fog colour changes
 * only when the parse succeeds.
 */
#include "gameplay/night_look.h"

#include "engine/render/render_settings.h"
#include "engine/text/html_color.h"

namespace commando {

void applyNightLook(engine::Color& parsedFog, const std::shared_ptr<engine::Material>& nightSky,
                    const engine::Ref<engine::GameObject>& dayLight, const engine::Ref<engine::GameObject>& nightLight) {
    engine::RenderSettings& look = engine::RenderSettings::current();
    if (engine::parseHtmlColor("#304687FF", parsedFog)) look.fogColor = parsedFog;
    look.ambientSkyColor = engine::Color{0.3803f, 0.6235f, 0.9058f, 1};
    look.skybox = nightSky;
    dayLight->setActive(false);
    nightLight->setActive(true);
    look.fogDensity = 0.012f;
}

}  // namespace commando
