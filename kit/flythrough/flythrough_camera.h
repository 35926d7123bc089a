#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace kit {

// Flies a camera along a path of points over game time: from each point to the next in that
// point's duration, its rotation turning from the point's angles to the next one's. It starts
// playing each time its object becomes active; play, stop, pause and resume control it.
class FlythroughCamera : public engine::Component {
    ENGINE_COMPONENT(FlythroughCamera)
public:
    engine::Ref<engine::GameObject> cameraObject;  // the object flown; this object when not set
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> angles;  // Euler degrees per point; none: the rotation is left alone
    std::vector<float> durations;          // seconds from point i to point i + 1
    bool loop = false;
    bool playOnActivate = true;

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override;
    void onDisabled() override;
    void update() override;

    // From the first point.
    void play();
    // Ends the flight; the camera stays where it is.
    void stop();
    // Holds the flight where it is, and goes on from there.
    void pause();
    void resume();

    bool playing() const { return playing_; }
    bool paused() const { return paused_; }
    float elapsed() const { return elapsed_; }
    // The whole flight, in seconds.
    float length() const;

private:
    engine::GameObject& flown();
    float durationOf(std::size_t segment) const;
    void place();

    bool playing_ = false;
    bool paused_ = false;
    float elapsed_ = 0;
};

}  // namespace kit
