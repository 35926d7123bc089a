#pragma once

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "app/window/effects_renderer.h"
#include "app/window/gl.h"
#include "app/window/gl_program.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect.h"

namespace engine {
class App;
class Camera;
class ParticleSystem;
}  // namespace engine

namespace commando::window {

// Draws the running app's scene in simple 3D through the camera the player looks through
// (`viewCamera`): the sky as a gradient, every visible object's primitive in its material colour lit by the
// lights and ambient colours of the render state, fog, and particles as points. Needs a current
// OpenGL 3.3 core context.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into viewport (window pixels, origin top-left) of a window windowHeight pixels tall.
    // secondsSinceLastDraw moves the particles. Whether a camera drew anything.
    bool draw(engine::App& app, const engine::Rect& viewport, int windowHeight, float secondsSinceLastDraw);

    // The colour the canvas shows where no camera draws.
    static constexpr float emptyGrey = 0.32f;

    // The camera the picture is drawn through: the main camera, or else the enabled camera of the
    // highest depth among those not mounted under another camera. A camera under a camera (the gun's
    // camera under the player's eye) only adds its overlay to that camera's picture, and the gun is
    // drawn by the eye itself; a cut-scene's camera, drawn above the player's, takes the view while
    // it is on.
    static engine::Camera* viewCamera(engine::App& app);

private:
    struct Mesh {
        GLuint array = 0, buffer = 0, instances = 0;
        GLsizei vertexCount = 0;
        std::vector<float> opaque, seeThrough;  // this frame's copies
    };
    struct Particle {
        engine::Vector3 position, velocity;
        float age = 0;
    };
    struct Emitter {
        std::weak_ptr<engine::Lifetime> lifetime;
        std::vector<Particle> particles;
        float owed = 0;  // particles due but not yet emitted
    };

    void drawSky(engine::App& app, const float* inverseViewProjection);
    // Gathers this frame's copies of every primitive and sets the lights, ambient colours and fog.
    void prepareObjects(engine::App& app, const float* viewProjection, engine::Vector3 cameraPosition);
    void drawObjects(bool seeThrough);
    std::vector<Mesh*> allMeshes();
    void drawParticles(engine::App& app, const float* viewProjection, float pointScale, float seconds);

    GlProgram lit_, sky_, points_;
    std::map<engine::MeshRenderer::Shape, Mesh> meshes_;
    Mesh quad_;  // sprites: a unit square facing the object's forward
    GLuint skyArray_ = 0, skyBuffer_ = 0;
    GLsizei skyVertexCount_ = 0;
    GLuint pointArray_ = 0, pointBuffer_ = 0;
    std::map<const engine::ParticleSystem*, Emitter> emitters_;
    std::minstd_rand random_{20261223};  // particle spread only; never the game's own draws
    EffectsRenderer effects_;  // muzzle flashes, tracers, impacts and explosions, after the scene
};

}  // namespace commando::window
