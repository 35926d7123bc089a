#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/render_settings.h"

namespace engine {

// A scene file's "renderSettings" block: the scene's own fog, ambient light and sky, applied when the
// scene is built so that no scene keeps the look of the one before it.
//   "renderSettings": {"fog": true, "fogMode": "ExponentialSquared", "fogColor": "#5E7A65",
//                      "fogDensity": 0.013, "fogStart": 0, "fogEnd": 300,
//                      "ambientMode": "Skybox", "ambientSky": "#D7B485", "ambientEquator": "#..",
//                      "ambientGround": "#..", "skybox": "jungle day sky:#8CC4E8"}
// fogMode is Linear, Exponential or ExponentialSquared; ambientMode Skybox (the ambient light comes
// from the sky's colours), Trilight (sky, equator and ground colours) or Flat (the sky colour alone);
// skybox names a material asset as material fields do ("NAME", "NAME:#RRGGBB" or "none"). Keys left
// out keep the defaults of RenderSettings.
// Reads the block over fresh defaults into settings. Each bad key is one call of fail(key, why) and is
// left at its default.
void readRenderSettings(const nlohmann::json& block, RenderSettings& settings,
                        const std::function<void(const std::string& key, const std::string& why)>& fail);

// The block that reads back as these settings, every key written.
nlohmann::ordered_json writeRenderSettings(const RenderSettings& settings);

std::string_view fogModeName(FogMode mode);
std::string_view ambientModeName(AmbientMode mode);

}  // namespace engine
