#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

// A half-line from origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Vector3 pointAt(float distance) const { return origin + direction * distance; }
};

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

    // Screen points are in pixels of the reference screen from its top-left corner, y growing
    // downwards: the convention of the canvas and the pointer.
    // The screen point of a world point; z is the distance in front of the camera along its view
    // direction (negative behind it).
    Vector3 worldToScreenPoint(Vector3 world) const;
    // The ray from the camera through a screen point (the pointer's position, say).
    Ray screenPointToRay(Vector2 point) const;
};

}  // namespace engine
