#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/window/gl.h"
#include "app/window/gl_program.h"
#include "app/window/texture_cache.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "kit/shooter/visual_events.h"

namespace engine {
class App;
class ParticleSystem;
struct Lifetime;
}  // namespace engine

namespace commando::window {

// The flashes of a fight and every particle system, drawn over the scene: muzzle flashes and
// tracers made from the run's kit::VisualEvents as they come, and the particles of the scene's
// engine::ParticleSystem components (impacts, explosions, splashes and smoke are copies of effect
// templates, each with its look in its fields), all aged by the drawing's seconds. Fire, sparks and
// tracers add their light to the picture; dust, blood and smoke are laid over it. Camera-facing
// billboards, a soft round spot or the system's texture (a missing one is drawn as the spot), in one
// small program whose source compiles as GLSL 3.30 and as GLSL ES 3.00. Needs a current OpenGL
// context; the textures come from the scene renderer's cache, which outlives this.
class EffectsRenderer {
public:
    explicit EffectsRenderer(TextureCache& textures);
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    // Takes in the events since the last call and the particles the scene's systems emit, moves
    // every effect on by seconds (game seconds: none while paused) and draws them through
    // viewProjection (column-major) into the bound viewport, tested against the scene's depth but
    // not writing it.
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
        engine::Color endColor{};  // at the end of its life (colour over life)
        bool additive = true;
        GLuint texture = 0;        // 0: the soft round spot
        const void* owner = nullptr;  // the particle system that made it (compared only, never followed)
    };
    // What this renderer knows of one particle system between drawings.
    struct Emitter {
        std::weak_ptr<engine::Lifetime> lifetime;
        int plays = 0;    // its plays already burst
        float owed = 0;   // particles due but not yet emitted
        int alive = 0;    // its particles alive now
    };

    void shot(const kit::VisualEvent& event);
    void emit(engine::App& app, float seconds);
    Spark particle(const engine::ParticleSystem& system, GLuint texture, float age);
    void add(Spark spark);
    void age(float seconds);
    void build(bool additive, GLuint texture, engine::Vector3 cameraPosition, engine::Vector3 right, engine::Vector3 up);
    float between(float low, float high);
    engine::Vector3 scatter(engine::Vector3 around, float spread);

    TextureCache& textures_;
    GlProgram program_;
    GLuint array_ = 0, buffer_ = 0;
    std::vector<Spark> sparks_;
    std::map<const engine::ParticleSystem*, Emitter> emitters_;
    std::vector<float> vertices_;
    std::uint64_t seen_ = 0;  // events of the record taken in so far
    double lastTime_ = -1;    // the game time of the last drawing, to notice a new run
    std::minstd_rand random_{20261225};  // looks only; never the game's own draws
};

}  // namespace commando::window
