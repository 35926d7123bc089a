#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

// An effect that emits particles while it plays: a burst when it starts and then emissionRate a
// second, each flying off along the object's forward direction (spread widens the cone: 0 straight,
// 1 about a half sphere, 2 every way), living particleLifetime seconds while its colour and size go
// from their start to their end values. Headless, nothing is simulated: only whether and since when
// it plays matter; the front end draws the particles from these fields.
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;  // starts playing when the component is created
    float emissionRate = 10;  // particles per second while playing
    int burst = 0;            // particles thrown out at once when it starts playing
    float duration = 0;       // seconds it plays after play(); 0: until stopped
    float particleLifetime = 1.2f;  // seconds each particle lives
    float speed = 2;          // metres per second a particle starts with
    float speedSpread = 0.5f; // share of the speed that varies from particle to particle (0..1)
    float spread = 0.5f;      // width of the cone the particles leave in (0 straight on, 2 every way)
    float gravity = 2;        // metres per second squared pulling down (negative: rising)
    float drag = 0;           // share of its speed a particle loses per second
    float startSize = 0.1f;   // metres across
    float endSize = 0.1f;
    Color startColor{1, 0.85f, 0.45f, 1};
    Color endColor{1, 0.45f, 0.15f, 0};
    bool additive = true;     // adds its light (fire, sparks); else laid over the scene (dust, smoke)
    std::string texture;      // picture of one particle; empty: a soft round spot
    int maxParticles = 600;   // alive at once

    void listFields(FieldList& fields) override;
    void onCreated() override;
    void update() override;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Calls of play() so far, for tests.
    int playCount() const { return playCount_; }
    // The game time of the last play() (a front end that first sees the system later ages its burst
    // by the difference); negative before the first.
    double playedAt() const { return playedAt_; }

private:
    bool playing_ = false;
    int playCount_ = 0;
    double playedAt_ = -1;
};

}  // namespace engine
