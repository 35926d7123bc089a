#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"

namespace engine {

class Scene;

// A loaded scene as a scene file (see SceneFile), indented by two spaces: every object with its tag,
// layer, active flag and local placement where they differ from the defaults, its first mesh renderer
// as its visual, and every component with every field that can be written (read-only fields are
// computed state, not scene data). Read back, it builds the same objects with the same field values:
// floats in their shortest exact form, colours as HTML texts where those are exact (else [r, g, b, a]),
// rotations as Euler angles where those give the same quaternion back (else [x, y, z, w]). A reference
// to an object outside the scene (one kept across loads) is written as null.
std::string writeSceneFile(const Scene& scene);

// A float as a scene file writes it: the shortest decimal that reads back as the same float.
nlohmann::ordered_json sceneFileNumber(float value);
// A colour as a scene file writes it: an HTML text where that is exact, else [r, g, b, a].
nlohmann::ordered_json sceneFileColour(Color c);

}  // namespace engine
