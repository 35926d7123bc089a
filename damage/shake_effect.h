#pragma once

#include "engine/core/field_list.h"
#include "engine/core/game_object.h"
#include "engine/math/vector.h"

namespace commando {

// The damage overlay's camera-shake settings and the state of a running shake.
struct ShakeEffect {
    engine::Ref<engine::GameObject> camera;  // the main camera's object when not set
    int repeats = 20;                        // passes per shake
    float speed = 40;                        // radians per second of game time
    engine::Vector2 distance{0.2f, 0.2f};    // amplitude along the camera's local x and y
    int currentRepeats = 0;
    engine::Vector3 mCameraPos{};  // the camera's local rest position
    engine::Vector3 shakePos{};    // the shaken position last applied

    // Its members, as a record of the overlay ("shakeEffect.camera", ...).
    void listFields(engine::FieldList& fields);
};

}  // namespace commando
