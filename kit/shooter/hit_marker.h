#pragma once

#include "engine/core/component.h"

namespace kit {

// The HUD's hit marker: the picture on its object shows for a moment each time a shot hits a living
// enemy, and is hidden the rest of the time (the HUD switches the object on for the whole mission).
class HitMarker : public engine::Component {
    ENGINE_COMPONENT(HitMarker)
public:
    float showSeconds = 0.15f;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void update() override;

private:
    void show(bool shown);

    float left_ = 0;  // seconds the marker still shows
};

}  // namespace kit
