#pragma once

#include "engine/core/component.h"

namespace commando {

// An orbit camera: while the left mouse button is held, the pointer turns it about its target at a
// fixed distance, its pitch kept within limits.
class MO : public engine::Component {
    ENGINE_COMPONENT(MO)
public:
    engine::Ref<engine::GameObject> target;
    float distance = 10;
    float xSpeed = 250;
    float ySpeed = 120;
    int yMinLimit = -20;
    int yMaxLimit = 80;

    // a brought back by a turn when beyond ±360, then kept within min and max.
    static float ClampAngle(float a, float min, float max);

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void lateUpdate() override;

private:
    float x = 0;  // yaw, degrees
    float y = 0;  // pitch, degrees
};

}  // namespace commando
