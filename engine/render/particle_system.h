#pragma once

#include "engine/core/component.h"

namespace engine {

// An effect that emits while it plays. Headless, only whether it plays matters: the front end
// draws the particles.
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;  // starts playing when the component is created
    float emissionRate = 10;  // particles per second while playing

    void listFields(FieldList& fields) override;
    void onCreated() override;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Calls of play() so far, for tests.
    int playCount() const { return playCount_; }

private:
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace engine
