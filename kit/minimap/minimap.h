#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/widget.h"

namespace kit {

// The HUD mini-map: a widget that shows the live markers of the loaded scenes at their world
// positions, seen from above around a centre object (the player).
class MiniMap : public engine::Widget {
    ENGINE_COMPONENT(MiniMap)
public:
    struct Entry {
        std::string object;
        std::string icon;
        engine::Vector3 position;
        engine::Vector2 onMap;  // canvas point of the icon
    };

    engine::Ref<engine::GameObject> centre;  // the map follows this object (none: the world origin)
    float range = 100;                       // world units from the centre to the map's edge

    void listFields(engine::FieldList& fields) override;

    // Where a world position shows on the map: north (+z) up, east (+x) right, the centre object in
    // the middle of the rectangle and range world units to its edges.
    engine::Vector2 toMap(engine::Vector3 world) const;
    // A map point beyond the map's rectangle moved onto its edge, on the line from the middle.
    engine::Vector2 towardsEdge(engine::Vector2 onMap) const;
    // The markers now shown, in the order of the loaded scenes' objects.
    std::vector<Entry> markers() const;
};

}  // namespace kit
