#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "app/window/effects_renderer.h"
#include "app/window/gl.h"
#include "app/window/gl_program.h"
#include "app/window/matrix.h"
#include "app/window/mesh_buffers.h"
#include "app/window/model_cache.h"
#include "app/window/texture_cache.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect.h"

namespace engine {
class App;
class Camera;
}  // namespace engine

namespace commando::window {

// Draws the running app's scene in 3D through the camera the player looks through (`viewCamera`):
// the sky (its colours from the horizon up, its picture turned by its rotation), every visible object's model (or else its primitive) in its material's
// colour and texture, sprites, lit by the ambient colours of the render state, the sun (the
// brightest directional light) with the shadows it casts, and the point and spot lights nearest the
// camera; fog; then the effects and particle systems (EffectsRenderer). Needs a current OpenGL 3.3 core (or ES 3.0) context.
class SceneRenderer {
public:
    // Models and textures from the game's assets folder.
    SceneRenderer();
    // Models and textures from these folders (none: every name is missing).
    SceneRenderer(std::optional<std::filesystem::path> modelFolder, std::optional<std::filesystem::path> textureFolder);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into viewport (pixels, origin top-left) of the bound framebuffer, windowHeight pixels tall.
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

    // The sources of the renderer's programs.
    static std::vector<ShaderSources> shaderSources();

    // Turns the named parts of an object's model (a soldier's arms, legs, hips) for this frame; asked
    // once per drawn object whose model has named parts, its pose emptied before. The hook belongs
    // to whoever sets it, who clears it (setPoseHook({})) before it goes.
    using PoseHook = std::function<void(const engine::MeshRenderer&, ModelPose&)>;
    void setPoseHook(PoseHook hook) { poseHook_ = std::move(hook); }

    // The sun's shadows: a square of this many metres on a side around the view, in a depth map of
    // shadowMapSize pixels on a side.
    static constexpr float shadowArea = 60;
    static constexpr int shadowMapSize = 384;
    // Objects smaller than this radius (metres) cast no shadow farther than smallCasterReach from the camera.
    static constexpr float smallCaster = 1.0f;
    static constexpr float smallCasterReach = 25.0f;
    // Nothing casts a shadow whose nearest side is farther than this from the camera.
    static constexpr float casterReach = 35.0f;

    // A model whose nearest side is farther than this from the camera (metres, at a 60 degree field
    // of view; a narrower one, the scope's, reaches as much farther as it enlarges) is drawn with
    // its parts' coarse copies.
    static constexpr float coarseReach = 35.0f;
    // There a part of a model smaller than this radius (metres) is left out.
    static constexpr float smallPart = 0.08f;

    // What the last draw did: objects drawn and left out (out of view), the drawn ones with their
    // coarse copies, the triangles and draw calls of the view and of the sun's shadow map.
    struct Counts {
        int drawn = 0, culled = 0, coarse = 0;
        long triangles = 0, shadowTriangles = 0;
        int draws = 0, shadowDraws = 0;
    };
    Counts lastCounts() const { return counts_; }

private:
    using Mesh = MeshBuffers;

    enum class Pass { Opaque, Cutout, SeeThrough };

    void drawSky(const Matrix4& viewProjection, engine::Vector3 cameraForward);
    // Gathers this frame's copies of every model, primitive and sprite in view.
    void gatherObjects(engine::App& app, const Matrix4& viewProjection, engine::Vector3 cameraPosition, float fieldOfView);
    // Works out this frame's lights, ambient colours and fog for the lit programs; whether the sun
    // casts shadows.
    bool setLights(engine::App& app, const Matrix4& viewProjection, engine::Vector3 cameraPosition,
                   engine::Vector3 cameraForward, float farClip);
    // The lit program with these features (1 texture, 2 cutout, 4 shadows, 8 spot lights, 16 shadows
    // per pixel), made on
    // first use, in use and given this frame's light.
    GlProgram& litProgram(int features);
    void drawShadowMap();
    void drawObjects(Pass pass);
    std::vector<Mesh*> allMeshes();

    struct LitUniforms {
        Matrix4 viewProjection;
        engine::Vector3 cameraPosition, sunDirection;
        engine::Color sunColor;
        int lightCount = 0, spotCount = 0;
        std::vector<float> places, colors, ranges, spotPlaces, spotColors, spotRanges, spotAims;
    };
    struct LitProgram {
        std::unique_ptr<GlProgram> program;
        int frame = -1;  // the frame whose light it was given
    };
    std::array<LitProgram, 32> lit_;
    LitUniforms light_;
    int frame_ = 0;
    bool shadows_ = false;
    GlProgram shadow_, sky_;
    ModelCache models_;
    TextureCache textures_;
    std::map<engine::MeshRenderer::Shape, Mesh> meshes_;
    Mesh quad_;  // sprites: a unit square facing the object's forward
    GLuint shadowMap_ = 0, shadowDepth_ = 0, shadowFrame_ = 0;
    GLuint target_ = 0;  // the framebuffer this draw's picture goes to
    Matrix4 sunViewProjection_;
    PoseHook poseHook_;
    ModelPose pose_;
    Counts counts_;
    GLuint skyArray_ = 0, skyBuffer_ = 0;
    GLsizei skyVertexCount_ = 0;
    EffectsRenderer effects_;  // muzzle flashes, tracers and particle systems, after the scene
};

}  // namespace commando::window
