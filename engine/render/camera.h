#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

// A view into the scene. The front end draws through the main camera; the headless engine only
// needs it to place things on screen.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    // The reference screen the interface is laid out on.
    static constexpr float screenWidth = 1280;
    static constexpr float screenHeight = 720;

    float fieldOfView = 60;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // draw order among cameras: higher draws later

    void listFields(FieldList& fields) override;

    // The first enabled camera in the loaded scenes on an active object tagged "MainCamera", or none.
    static Camera* main();

    // Pixels from the bottom-left corner of the reference screen; z is the distance in front of the
    // camera along its view direction (negative behind it).
    Vector3 worldToScreenPoint(Vector3 world) const;
};

}  // namespace engine
