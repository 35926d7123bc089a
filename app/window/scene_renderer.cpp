#include "app/window/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/window/matrix.h"
#include "app/window/primitive_mesh.h"
#include "engine/run/app.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"

namespace commando::window {

namespace {

constexpr int maxLights = 8;
constexpr float particleLifetime = 1.2f;
constexpr std::size_t particlesPerEmitter = 600;

// Lit per vertex (the software renderer spends its time per pixel): ambient by the normal, each
// light by its direction and reach, then fog by the distance from the camera. One draw call places
// every copy of a primitive from its instance attributes.
const char* litVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 model0;
layout(location = 3) in vec4 model1;
layout(location = 4) in vec4 model2;
layout(location = 5) in vec4 model3;
layout(location = 6) in vec3 normal0;
layout(location = 7) in vec3 normal1;
layout(location = 8) in vec3 normal2;
layout(location = 9) in vec4 color;
uniform mat4 viewProjection;
uniform int lightCount;
uniform vec4 lightPlace[8];   // w 0: xyz is the direction light travels; w 1: xyz is a position
uniform vec3 lightColor[8];   // colour times intensity
uniform float lightRange[8];
uniform int ambientMode;      // 0 skybox and 1 trilight: sky, equator and ground by the normal; 2 flat
uniform vec3 ambientSky, ambientEquator, ambientGround;
uniform int fogMode;          // -1 off, 0 linear, 1 exponential, 2 exponential squared
uniform vec3 fogColor;
uniform float fogDensity, fogStart, fogEnd;
uniform vec3 cameraPosition;
out vec4 shaded;
void main() {
    vec4 world = mat4(model0, model1, model2, model3) * vec4(position, 1.0);
    vec3 n = normalize(mat3(normal0, normal1, normal2) * normal);
    vec3 light = ambientSky;
    if (ambientMode != 2) {
        light = n.y >= 0.0 ? mix(ambientEquator, ambientSky, n.y) : mix(ambientEquator, ambientGround, -n.y);
    }
    for (int i = 0; i < lightCount; ++i) {
        vec3 toLight;
        float reach = 1.0;
        if (lightPlace[i].w == 0.0) {
            toLight = -normalize(lightPlace[i].xyz);
        } else {
            vec3 offset = lightPlace[i].xyz - world.xyz;
            float d = length(offset);
            toLight = offset / max(d, 1e-4);
            reach = clamp(1.0 - d / max(lightRange[i], 1e-4), 0.0, 1.0);
            reach *= reach;
        }
        light += lightColor[i] * max(dot(n, toLight), 0.0) * reach;
    }
    vec3 rgb = color.rgb * light;
    if (fogMode >= 0) {
        float d = length(world.xyz - cameraPosition);
        float f;
        if (fogMode == 0) f = (fogEnd - d) / max(fogEnd - fogStart, 1e-4);
        else if (fogMode == 1) f = exp(-fogDensity * d);
        else f = exp(-(fogDensity * d) * (fogDensity * d));
        rgb = mix(fogColor, rgb, clamp(f, 0.0, 1.0));
    }
    shaded = vec4(rgb, color.a);
    gl_Position = viewProjection * world;
}
)";

const char* litFragment = R"(#version 330 core
in vec4 shaded;
out vec4 fragment;
void main() {
    fragment = shaded;
}
)";

// The sky on a grid over the viewport: each grid point finds its view direction through the inverse
// camera and takes its colour from how far up it looks; pixels blend between grid points, which is
// cheap on the software renderer and smooth enough for a gradient.
const char* skyVertex = R"(#version 330 core
layout(location = 0) in vec2 corner;  // normalized device coordinates
uniform mat4 inverseViewProjection;
uniform vec3 top, horizon, bottom;
out vec3 sky;
void main() {
    vec4 nearPoint = inverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = inverseViewProjection * vec4(corner, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = direction.y;
    sky = up >= 0.0 ? mix(horizon, top, sqrt(up)) : mix(horizon, bottom, sqrt(-up));
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* skyFragment = R"(#version 330 core
in vec3 sky;
out vec4 fragment;
void main() {
    fragment = vec4(sky, 1.0);
}
)";

const char* pointVertex = R"(#version 330 core
layout(location = 0) in vec4 positionAndAge;
uniform mat4 viewProjection;
uniform float pointScale;
out float age;
void main() {
    gl_Position = viewProjection * vec4(positionAndAge.xyz, 1.0);
    age = positionAndAge.w;
    gl_PointSize = max(pointScale / max(gl_Position.w, 0.1), 1.0);
}
)";

const char* pointFragment = R"(#version 330 core
in float age;
out vec4 fragment;
void main() {
    fragment = vec4(1.0, 0.85 - 0.4 * age, 0.45 - 0.3 * age, 1.0 - age);
}
)";

// Floats per copy of a primitive: its placement (16), the placement of its normals (9), its colour (4).
constexpr int instanceFloats = 29;

// The primitive's triangles in one buffer and its copies' attributes in another.
void uploadVertices(GLuint& array, GLuint& buffer, GLuint& instances, const std::vector<MeshVertex>& vertices) {
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &instances);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const GLsizei stride = instanceFloats * sizeof(float);
    auto attribute = [stride](GLuint location, GLint size, int offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column) attribute(2 + column, 4, static_cast<int>(column) * 4);
    for (GLuint column = 0; column < 3; ++column) attribute(6 + column, 3, 16 + static_cast<int>(column) * 3);
    attribute(9, 4, 25);
    glBindVertexArray(0);
}

// Appends one copy: placed at position, turned by rotation, stretched by scale.
void appendInstance(std::vector<float>& out, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
                    engine::Color color) {
    Matrix4 model = Matrix4::placement(position, rotation, scale);
    out.insert(out.end(), model.m.begin(), model.m.end());
    for (const auto& axis : normalPlacement(rotation, scale)) out.insert(out.end(), {axis.x, axis.y, axis.z});
    out.insert(out.end(), {color.r, color.g, color.b, color.a});
}

void setColor(GLint location, engine::Color c) { glUniform3f(location, c.r, c.g, c.b); }

// Column-major inverse of a general 4 x 4 matrix (cofactors); the identity when it has none.
Matrix4 inverse(const Matrix4& a) {
    const auto& m = a.m;
    std::array<float, 16> inv{};
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Matrix4 result;
    if (std::abs(det) < 1e-12f) return result;
    for (std::size_t i = 0; i < 16; ++i) result.m[i] = inv[i] / det;
    return result;
}

}  // namespace

SceneRenderer::SceneRenderer()
    : lit_(litVertex, litFragment), sky_(skyVertex, skyFragment), points_(pointVertex, pointFragment) {
    using Shape = engine::MeshRenderer::Shape;
    for (Shape shape : {Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Plane}) {
        std::vector<MeshVertex> vertices = primitiveMesh(shape);
        Mesh& mesh = meshes_[shape];
        uploadVertices(mesh.array, mesh.buffer, mesh.instances, vertices);
        mesh.vertexCount = static_cast<GLsizei>(vertices.size());
    }
    std::vector<MeshVertex> square;
    engine::Vector3 n{0, 0, -1};
    square.insert(square.end(), {{{-0.5f, -0.5f, 0}, n}, {{0.5f, -0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n},
                                 {{-0.5f, -0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n}, {{-0.5f, 0.5f, 0}, n}});
    uploadVertices(quad_.array, quad_.buffer, quad_.instances, square);
    quad_.vertexCount = 6;
    // The sky's grid over the viewport, as triangles: few, since the software renderer pays for each
    // triangle, finer from top to bottom where the gradient changes.
    std::vector<float> grid;
    constexpr int columns = 4, rows = 16;
    auto x = [](int i) { return -1.0f + 2.0f * static_cast<float>(i) / columns; };
    auto y = [](int j) { return -1.0f + 2.0f * static_cast<float>(j) / rows; };
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            grid.insert(grid.end(), {x(i), y(j), x(i + 1), y(j), x(i + 1), y(j + 1), x(i), y(j), x(i + 1), y(j + 1), x(i), y(j + 1)});
    skyVertexCount_ = static_cast<GLsizei>(grid.size() / 2);
    glGenVertexArrays(1, &skyArray_);
    glBindVertexArray(skyArray_);
    glGenBuffers(1, &skyBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenVertexArrays(1, &pointArray_);
    glBindVertexArray(pointArray_);
    glGenBuffers(1, &pointBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (Mesh* mesh : allMeshes()) {
        glDeleteBuffers(1, &mesh->buffer);
        glDeleteBuffers(1, &mesh->instances);
        glDeleteVertexArrays(1, &mesh->array);
    }
    glDeleteBuffers(1, &skyBuffer_);
    glDeleteVertexArrays(1, &skyArray_);
    glDeleteBuffers(1, &pointBuffer_);
    glDeleteVertexArrays(1, &pointArray_);
}

namespace {
bool mountedOnCamera(const engine::Camera& camera) {
    for (const engine::GameObject* up = camera.gameObject().parent(); up; up = up->parent())
        if (const engine::Camera* below = up->getComponent<engine::Camera>(); below && below->enabled()) return true;
    return false;
}
}  // namespace

engine::Camera* SceneRenderer::viewCamera(engine::App& app) {
    if (engine::Camera* main = engine::Camera::main()) return main;
    engine::Camera* chosen = nullptr;
    for (engine::Camera* camera : app.world().findObjectsOfType<engine::Camera>())
        if (camera->enabled() && !mountedOnCamera(*camera) && (!chosen || camera->depth > chosen->depth)) chosen = camera;
    return chosen;
}

bool SceneRenderer::draw(engine::App& app, const engine::Rect& viewport, int windowHeight, float seconds) {
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(static_cast<float>(windowHeight) - viewport.y - viewport.height),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    engine::Camera* camera = viewCamera(app);
    if (!camera) {
        emitters_.clear();
        return false;
    }
    const engine::Transform& place = camera->transform();
    float nearClip = std::max(camera->nearClipPlane, 0.01f);
    float farClip = std::max(camera->farClipPlane, nearClip + 0.01f);
    float fieldOfView = std::clamp(camera->fieldOfView, 1.0f, 179.0f);
    Matrix4 viewProjection = Matrix4::perspective(fieldOfView, viewport.width / std::max(viewport.height, 1.0f), nearClip, farClip) *
                             Matrix4::view(place.position(), place.rotation());

    glClear(GL_DEPTH_BUFFER_BIT);
    seconds *= app.clock().scale;  // particles stand still while the game is paused
    prepareObjects(app, viewProjection.m.data(), place.position());
    drawObjects(false);
    // The sky after the opaque objects, only where none stands, to spare the software renderer.
    drawSky(app, inverse(viewProjection).m.data());
    drawObjects(true);
    drawParticles(app, viewProjection.m.data(), viewport.height * 0.012f, seconds);
    effects_.draw(app, viewProjection.m.data(), place.position(), place.rotation(), seconds);
    return true;
}

void SceneRenderer::drawSky(engine::App&, const float* inverseViewProjection) {
    const engine::RenderSettings& settings = engine::RenderSettings::current();
    engine::Color top = settings.skybox ? settings.skybox->color : settings.ambientSkyColor;
    // The horizon is the fog where there is fog, else the sky's own colour paled by the haze.
    auto paled = [](engine::Color c) { return engine::Color{0.55f * c.r + 0.45f, 0.55f * c.g + 0.45f, 0.55f * c.b + 0.45f, 1}; };
    engine::Color horizon = settings.fog ? settings.fogColor : paled(top);
    // Below the horizon the fog hides the ground's far end; without fog the ground's ambient shows.
    engine::Color bottom = settings.fog ? settings.fogColor : settings.ambientGroundColor;
    if (!settings.skybox) {
        // Without a sky the background is the fog, or a plain grey.
        top = horizon = bottom = settings.fog ? settings.fogColor : engine::Color{emptyGrey, emptyGrey, emptyGrey, 1};
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.use();
    glUniformMatrix4fv(sky_.uniform("inverseViewProjection"), 1, GL_FALSE, inverseViewProjection);
    setColor(sky_.uniform("top"), top);
    setColor(sky_.uniform("horizon"), horizon);
    setColor(sky_.uniform("bottom"), bottom);
    glBindVertexArray(skyArray_);
    glDrawArrays(GL_TRIANGLES, 0, skyVertexCount_);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::prepareObjects(engine::App& app, const float* viewProjection, engine::Vector3 cameraPosition) {
    const engine::RenderSettings& settings = engine::RenderSettings::current();
    lit_.use();
    glUniformMatrix4fv(lit_.uniform("viewProjection"), 1, GL_FALSE, viewProjection);
    glUniform3f(lit_.uniform("cameraPosition"), cameraPosition.x, cameraPosition.y, cameraPosition.z);

    float places[maxLights * 4] = {}, colors[maxLights * 3] = {}, ranges[maxLights] = {};
    int count = 0;
    for (engine::Light* light : app.world().findObjectsOfType<engine::Light>()) {
        if (!light->enabled() || count == maxLights) continue;
        bool directional = light->type == engine::LightType::Directional;
        engine::Vector3 v = directional ? light->transform().forward() : light->transform().position();
        float* p = places + count * 4;
        p[0] = v.x, p[1] = v.y, p[2] = v.z, p[3] = directional ? 0.0f : 1.0f;
        float* c = colors + count * 3;
        c[0] = light->color.r * light->intensity, c[1] = light->color.g * light->intensity, c[2] = light->color.b * light->intensity;
        ranges[count] = light->range;
        ++count;
    }
    glUniform1i(lit_.uniform("lightCount"), count);
    glUniform4fv(lit_.uniform("lightPlace"), maxLights, places);
    glUniform3fv(lit_.uniform("lightColor"), maxLights, colors);
    glUniform1fv(lit_.uniform("lightRange"), maxLights, ranges);
    const engine::AmbientColors ambient = settings.ambient();
    glUniform1i(lit_.uniform("ambientMode"), static_cast<int>(engine::AmbientMode::Trilight));
    setColor(lit_.uniform("ambientSky"), ambient.sky);
    setColor(lit_.uniform("ambientEquator"), ambient.equator);
    setColor(lit_.uniform("ambientGround"), ambient.ground);
    glUniform1i(lit_.uniform("fogMode"), settings.fog ? static_cast<int>(settings.fogMode) : -1);
    setColor(lit_.uniform("fogColor"), settings.fogColor);
    glUniform1f(lit_.uniform("fogDensity"), settings.fogDensity);
    glUniform1f(lit_.uniform("fogStart"), settings.fogStartDistance);
    glUniform1f(lit_.uniform("fogEnd"), settings.fogEndDistance);

    for (Mesh* mesh : allMeshes()) mesh->opaque.clear(), mesh->seeThrough.clear();
    for (engine::MeshRenderer* renderer : app.world().findObjectsOfType<engine::MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        const engine::Transform& t = renderer->transform();
        engine::Vector3 natural = naturalExtents(renderer->shape);
        engine::Vector3 size = scaled(t.lossyScale(), renderer->size);
        engine::Color color = renderer->material ? renderer->material->color : engine::Color::white();
        Mesh& mesh = meshes_.at(renderer->shape);
        appendInstance(color.a < 1 ? mesh.seeThrough : mesh.opaque, t.position(), t.rotation(),
                       {size.x / natural.x, size.y / natural.y, size.z / natural.z}, color);
    }
    for (engine::SpriteRenderer* sprite : app.world().findObjectsOfType<engine::SpriteRenderer>()) {
        if (!sprite->enabled()) continue;
        const engine::Transform& t = sprite->transform();
        engine::Color tint = sprite->material ? sprite->material->color : engine::Color::white();
        engine::Color c{sprite->color.r * tint.r, sprite->color.g * tint.g, sprite->color.b * tint.b, sprite->color.a * tint.a};
        appendInstance(c.a < 1 ? quad_.seeThrough : quad_.opaque, t.position(), t.rotation(), t.lossyScale(), c);
    }
}

std::vector<SceneRenderer::Mesh*> SceneRenderer::allMeshes() {
    std::vector<Mesh*> all{&quad_};
    for (auto& [shape, mesh] : meshes_) all.push_back(&mesh);
    return all;
}

void SceneRenderer::drawObjects(bool seeThrough) {
    lit_.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (seeThrough) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        // The faces turned away are hidden behind the front ones: the software renderer is spared
        // setting up and depth-testing half of every solid's triangles.
        // The shapes' triangles run clockwise on the screen seen from their front (the world is
        // left-handed, OpenGL's clip space right-handed).
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
    }
    for (Mesh* mesh : allMeshes()) {
        const std::vector<float>& copies = seeThrough ? mesh->seeThrough : mesh->opaque;
        if (copies.empty()) continue;
        glBindVertexArray(mesh->array);
        glBindBuffer(GL_ARRAY_BUFFER, mesh->instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copies.size() * sizeof(float)), copies.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh->vertexCount, static_cast<GLsizei>(copies.size() / instanceFloats));
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawParticles(engine::App& app, const float* viewProjection, float pointScale, float seconds) {
    std::map<const engine::ParticleSystem*, Emitter> live;
    std::vector<float> points;
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    for (engine::ParticleSystem* system : app.world().findObjectsOfType<engine::ParticleSystem>()) {
        if (!system->enabled()) continue;
        auto found = emitters_.find(system);
        Emitter emitter;
        // An entry of a destroyed system whose address came back is not this one's.
        if (found != emitters_.end() && !found->second.lifetime.expired() && found->second.lifetime.lock()->alive)
            emitter = std::move(found->second);
        emitter.lifetime = system->lifetime();
        for (Particle& p : emitter.particles) {
            p.age += seconds;
            p.velocity.y -= 2.0f * seconds;
            p.position += p.velocity * seconds;
        }
        std::erase_if(emitter.particles, [](const Particle& p) { return p.age >= particleLifetime; });
        if (system->isPlaying()) {
            emitter.owed += std::max(system->emissionRate, 0.0f) * seconds;
            engine::Vector3 origin = system->transform().position();
            while (emitter.owed >= 1 && emitter.particles.size() < particlesPerEmitter) {
                emitter.owed -= 1;
                emitter.particles.push_back({origin, {spread(random_), 2.0f + spread(random_), spread(random_)}, 0});
            }
            emitter.owed = std::min(emitter.owed, 1.0f);
        }
        for (const Particle& p : emitter.particles)
            points.insert(points.end(), {p.position.x, p.position.y, p.position.z, p.age / particleLifetime});
        live.emplace(system, std::move(emitter));
    }
    emitters_ = std::move(live);
    if (points.empty()) return;
    glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    points_.use();
    glUniformMatrix4fv(points_.uniform("viewProjection"), 1, GL_FALSE, viewProjection);
    glUniform1f(points_.uniform("pointScale"), pointScale * 4.0f);
    glBindVertexArray(pointArray_);
    glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)), points.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 4));
    glDepthMask(GL_TRUE);
}

}  // namespace commando::window
