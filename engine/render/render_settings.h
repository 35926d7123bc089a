#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class AmbientMode { Skybox, Trilight, Flat };

// The ambient light from above, from the sides and from below.
struct AmbientColors {
    Color sky, equator, ground;
};

// The scene-wide look of one app run: fog, ambient light and the sky. Level design sets it when a
// scene is built; a new run starts from these defaults.
struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor = Color::grey();
    float fogDensity = 0.01f;
    float fogStartDistance = 0;    // linear fog only
    float fogEndDistance = 300;    // linear fog only

    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.2f, 0.22f, 0.26f, 1};
    Color ambientEquatorColor{0.11f, 0.12f, 0.13f, 1};
    Color ambientGroundColor{0.05f, 0.04f, 0.035f, 1};

    std::shared_ptr<Material> skybox;  // none: no sky

    // In flat mode the one ambient colour is the sky colour.
    Color ambientLight() const { return ambientSkyColor; }
    void setAmbientLight(Color color) { ambientSkyColor = color; }

    // The ambient light as it falls: in skybox mode it comes from the sky (its colour from above, the
    // horizon's from the sides, a dim share of it from below; without a sky, the three colours as
    // set), so a night sky gives a dark night whatever the sky colour set for other modes; in
    // trilight mode the three colours; in flat mode the sky colour from every side.
    AmbientColors ambient() const;

    static RenderSettings& current();
};

}  // namespace engine
