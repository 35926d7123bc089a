#pragma once

#include <string>

#include "engine/core/component.h"

namespace kit {

// Puts its object on the HUD mini-map as an icon while the marker is enabled and its object active.
// Enabling and disabling the component shows and hides the icon; destroying it removes the icon.
class MiniMapMarker : public engine::Component {
    ENGINE_COMPONENT(MiniMapMarker)
public:
    std::string icon;  // picture name
    bool keepOnMap = false;  // beyond the map's range it stands at the map's edge, on the way to it

    void listFields(engine::FieldList& fields) override;

    // On the mini-map now.
    bool shown() const { return alive() && isActiveAndEnabled(); }
};

}  // namespace kit
