#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/minimap/minimap_marker.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/player_rig.h"


namespace commando {

// On the HUD: the line that says what to do next and the markers that point there, from the
// objective givers of the mission in play. The line shows the objective of the lowest stage, the one
// nearest to the player among equals; the screen marker stands over its place, or at the edge of
// the screen pointing the way when the place is off screen or behind the player; the mini-map
// marker stands at the place. With nothing to do the line is empty and hidden with its backing, and
// both markers are hidden.
class ObjectiveGuide : public engine::Component {
    ENGINE_COMPONENT(ObjectiveGuide)
public:
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Image> backing;           // behind the line, shown with it
    engine::Ref<engine::Image> screenMarker;      // its rectangle is moved to the marker's point
    engine::Ref<kit::MiniMapMarker> mapMarker;    // its object is moved to the place
    float markerHeight = 1.2f;  // metres above the place the screen marker points at
    float edgeMargin = 40;      // canvas pixels between a marker at the edge and the screen's edge

    // What the guide shows now.
    std::string objective;
    engine::Vector3 target{};
    bool offScreen = false;
    float pointing = 0;  // degrees, 0 up, anticlockwise: the way to the place from the marker at the edge

    void listFields(engine::FieldList& fields) override;
    void lateUpdate() override;

    // Where the screen marker stands (a canvas point) for a screen point of the place (z: distance in
    // front of the camera), on a screen of this size; offScreen and pointing as above.
    struct Placement {
        engine::Vector2 point;
        bool offScreen = false;
        float pointing = 0;
    };
    static Placement place(engine::Vector3 screenPoint, engine::Vector2 screen, float margin);

private:
    void gatherGivers();
    void show(bool onScreen, bool onMap);

    std::vector<engine::Ref<engine::Component>> givers_;
    std::vector<engine::GameObject*> gatheredFor_;  // compared only, never followed
    int framesToGather_ = 0;
    engine::Ref<engine::Camera> lens_;
    engine::Ref<kit::PlayerRig> player_;
    engine::Ref<kit::EnemyRegistry> registry_;
};

}  // namespace commando
