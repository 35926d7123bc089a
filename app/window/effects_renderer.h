#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/window/gl.h"
#include "app/window/gl_program.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "kit/shooter/visual_events.h"

namespace engine {
class App;
}

namespace commando::window {

// The flashes of a fight, drawn over the scene: muzzle flashes, tracers, impacts (sparks, dust,
// blood) and grenade explosions, made from the run's kit::VisualEvents as they come and aged by the
// drawing's seconds. Fire, sparks and tracers add their light to the picture; dust, blood and smoke
// are laid over it. Camera-facing billboards in one small program whose source compiles as GLSL
// 3.30 and as GLSL ES 3.00. Needs a current OpenGL context.
class EffectsRenderer {
public:
    EffectsRenderer();
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    // Takes in the events since the last call, moves every effect on by seconds (game seconds: none
    // while paused) and draws them through viewProjection (column-major) into the bound viewport,
    // tested against the scene's depth but not writing it.
    void draw(engine::App& app, const float* viewProjection, engine::Vector3 cameraPosition, engine::Quaternion cameraRotation,
              float seconds);

    // Effects alive now (for tests).
    std::size_t liveCount() const { return sparks_.size(); }

    // The sources of this renderer's two shaders (GlProgram puts the dialect's lines in front).
    static const char* vertexBody();
    static const char* fragmentBody();

    // Most effects alive at once; the oldest give way.
    static constexpr std::size_t maxEffects = 3000;

private:
    // One billboard: a round soft spot, or a streak between two points (a tracer).
    struct Spark {
        engine::Vector3 position{}, velocity{};
        engine::Vector3 tail{};    // streaks: the direction back from the head (unit) and
        float length = 0;          // how long the streak is; 0: a round spot
        float travel = 0;          // streaks: metres the head may go before it stops
        float age = 0, life = 1;
        float size = 0.1f, growth = 0;  // metres across; grows by growth a second
        float gravity = 0;         // metres per second squared, down
        float drag = 0;            // share of speed lost per second
        engine::Color color{};
        bool additive = true;
    };

    void take(const kit::VisualEvent& event);
    void shot(const kit::VisualEvent& event);
    void impact(const kit::VisualEvent& event);
    void explosion(const kit::VisualEvent& event);
    void add(Spark spark);
    void age(float seconds);
    void build(bool additive, engine::Vector3 cameraPosition, engine::Vector3 right, engine::Vector3 up);
    float between(float low, float high);
    engine::Vector3 scatter(engine::Vector3 around, float spread);

    GlProgram program_;
    GLuint array_ = 0, buffer_ = 0;
    std::vector<Spark> sparks_;
    std::vector<float> vertices_;
    std::uint64_t seen_ = 0;  // events of the record taken in so far
    double lastTime_ = -1;    // the game time of the last drawing, to notice a new run
    std::minstd_rand random_{20261225};  // looks only; never the game's own draws
};

}  // namespace commando::window
