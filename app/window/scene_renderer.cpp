#include "app/window/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/window/matrix.h"
#include "app/window/primitive_mesh.h"
#include "engine/run/app.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"

namespace commando::window {

namespace {

constexpr int maxLights = 8;  // point and directional lights besides the sun
constexpr int maxSpots = 4;

// Lit per vertex where it can be (the software renderer spends its time per pixel): ambient by the
// normal, each point light by its direction and reach, the sun's share apart so that each pixel can
// take it away where the shadow map says the sun is hidden; fog by the distance from the camera.
// Per pixel: the texture, the shadow, the fog, and the spot lights (a searchlight's cone is smaller
// than the ground's triangles; without spot lights that loop costs nothing). One draw call places every copy of a mesh
// with one texture from its instance attributes. The sources compile as GLSL 3.30 and GLSL ES 3.00.
const char* litVertex = R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 vertexColor;
layout(location = 4) in vec4 model0;
layout(location = 5) in vec4 model1;
layout(location = 6) in vec4 model2;
layout(location = 7) in vec4 model3;
layout(location = 8) in vec3 normal0;
layout(location = 9) in vec3 normal1;
layout(location = 10) in vec3 normal2;
layout(location = 11) in vec4 color;
layout(location = 12) in vec4 uvPlace;   // repeats across and up, offset across and up
uniform mat4 viewProjection;
uniform mat4 sunViewProjection;
uniform int lightCount;
uniform vec4 lightPlace[8];   // w 0: xyz is the direction light travels; w 1: xyz is a position
uniform vec3 lightColor[8];   // colour times intensity
uniform float lightRange[8];
uniform vec3 sunDirection;    // the way the sun's light travels
uniform vec3 sunColor;        // black without a sun
uniform int ambientMode;      // 0 skybox and 1 trilight: sky, equator and ground by the normal; 2 flat
uniform vec3 ambientSky, ambientEquator, ambientGround;
uniform int fogMode;          // -1 off, 0 linear, 1 exponential, 2 exponential squared
uniform float fogDensity, fogStart, fogEnd;
uniform vec3 cameraPosition;
#if defined(SHADOWS) && !defined(SHADOW_PIXELS)
uniform sampler2D shadowMap;
// The sun's nearest depth at a place of its map, kept in a colour's three channels (see the shadow
// program): read with a plain lookup, which the software renderer does far faster than a
// comparison with a depth texture.
float sunDepth(vec2 at) { return dot(texture(shadowMap, at).rgb, vec3(1.0, 1.0 / 255.0, 1.0 / 65025.0)); }
#endif
out vec4 tint;
out vec3 litBy;
out float fogAmount;
#ifdef SHADOW_PIXELS
out vec3 sunLit;
out vec3 shadowPlace;
#endif
#ifdef SPOTS
out vec3 worldPlace;
out vec3 worldNormal;
#endif
#ifdef TEXTURE
out vec2 textureUv;
#endif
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
    vec3 sun = sunColor * max(dot(n, -sunDirection), 0.0);
#if defined(SHADOW_PIXELS)
    sunLit = sun;
    vec4 fromSun = sunViewProjection * world;
    shadowPlace = fromSun.xyz / fromSun.w * 0.5 + 0.5;
#elif defined(SHADOWS)
    // Objects take the shadow at their corners: low-poly shapes show it well enough, and the
    // pixels are spared a lookup each.
    vec4 fromSun = sunViewProjection * world;
    vec3 place = fromSun.xyz / fromSun.w * 0.5 + 0.5;
    if (all(greaterThan(place, vec3(0.0))) && all(lessThan(place, vec3(1.0)))) {
        sun *= place.z - 0.002 <= sunDepth(place.xy) ? 1.0 : 0.0;
    }
    light += sun;
#else
    light += sun;
#endif
    litBy = light;
#ifdef SPOTS
    worldPlace = world.xyz;
    worldNormal = n;
#endif
    fogAmount = 1.0;
    if (fogMode >= 0) {
        float d = length(world.xyz - cameraPosition);
        float f;
        if (fogMode == 0) f = (fogEnd - d) / max(fogEnd - fogStart, 1e-4);
        else if (fogMode == 1) f = exp(-fogDensity * d);
        else f = exp(-(fogDensity * d) * (fogDensity * d));
        fogAmount = clamp(f, 0.0, 1.0);
    }
    tint = color * vertexColor;
#ifdef TEXTURE
    textureUv = uv * uvPlace.xy + uvPlace.zw;
#endif
    gl_Position = viewProjection * world;
}
)";

// Each feature a program of its own (the defines TEXTURE, CUTOUT, SHADOWS, SPOTS before the source),
// so that a pixel pays only for what its object uses: without CUTOUT no pixel is ever discarded and
// the software renderer can test depth before shading.
const char* litFragment = R"(in vec4 tint;
in vec3 litBy;
in float fogAmount;
#ifdef SHADOW_PIXELS
in vec3 sunLit;
in vec3 shadowPlace;
#endif
#ifdef SPOTS
in vec3 worldPlace;
in vec3 worldNormal;
#endif
#ifdef TEXTURE
in vec2 textureUv;
#endif
uniform sampler2D mainTexture;
#ifdef SHADOW_PIXELS
uniform sampler2D shadowMap;
float sunDepth(vec2 at) { return dot(texture(shadowMap, at).rgb, vec3(1.0, 1.0 / 255.0, 1.0 / 65025.0)); }
#endif
uniform vec3 fogColor;
uniform int spotCount;
uniform vec3 spotPlace[4];
uniform vec3 spotColor[4];    // colour times intensity
uniform float spotRange[4];
uniform vec4 spotAim[4];      // xyz where it points, w the cosine of the cone's half angle
out vec4 fragment;
void main() {
#ifdef TEXTURE
    vec4 base = tint * texture(mainTexture, textureUv);
#else
    vec4 base = tint;
#endif
#ifdef CUTOUT
    if (base.a < 0.5) discard;
    base.a = 1.0;
#endif
    vec3 light = litBy;
#ifdef SHADOW_PIXELS
    float sun = 1.0;
    if (all(greaterThan(shadowPlace, vec3(0.0))) && all(lessThan(shadowPlace, vec3(1.0)))) {
        sun = shadowPlace.z - 0.002 <= sunDepth(shadowPlace.xy) ? 1.0 : 0.0;
    }
    light += sunLit * sun;
#endif
#ifdef SPOTS
    {
        vec3 n = normalize(worldNormal);
        for (int i = 0; i < spotCount; ++i) {
            vec3 offset = spotPlace[i] - worldPlace;
            float d = length(offset);
            vec3 toLight = offset / max(d, 1e-4);
            float reach = clamp(1.0 - d / max(spotRange[i], 1e-4), 0.0, 1.0);
            reach *= reach * smoothstep(spotAim[i].w, spotAim[i].w + 0.08, dot(-toLight, spotAim[i].xyz));
            light += spotColor[i] * max(dot(n, toLight), 0.0) * reach;
        }
    }
#endif
    vec3 rgb = base.rgb * light;
    fragment = vec4(mix(fogColor, rgb, fogAmount), base.a);
}
)";

// The defines of a lit program's features.
std::string litDefines(int features) {
    std::string defines;
    if (features & 1) defines += "#define TEXTURE 1\n";
    if (features & 2) defines += "#define CUTOUT 1\n";
    if (features & 4) defines += "#define SHADOWS 1\n";
    if (features & 8) defines += "#define SPOTS 1\n";
    if (features & 16) defines += "#define SHADOW_PIXELS 1\n";
    return defines;
}

// The sun's view of the solid objects, depth only.
const char* shadowVertex = R"(layout(location = 0) in vec3 position;
layout(location = 4) in vec4 model0;
layout(location = 5) in vec4 model1;
layout(location = 6) in vec4 model2;
layout(location = 7) in vec4 model3;
uniform mat4 sunViewProjection;
void main() {
    gl_Position = sunViewProjection * (mat4(model0, model1, model2, model3) * vec4(position, 1.0));
}
)";

// The depth in three colour channels of 8 bits each, so that the lit programs read it with a plain
// lookup; a map cleared to white reads as farther than anything.
const char* shadowFragment = R"(out vec4 fragment;
void main() {
    float depth = min(gl_FragCoord.z, 0.99999);
    vec3 digits = fract(depth * vec3(1.0, 255.0, 65025.0));
    digits -= digits.yzz * vec3(1.0 / 255.0, 1.0 / 255.0, 0.0);
    fragment = vec4(digits, 1.0);
}
)";

// The sky on a grid over the viewport: each grid point finds its view direction through the inverse
// camera and takes its colour from how far up it looks, and its place on the sky's picture (360
// degrees round from straight up, the top row, to straight down; counted on from the view's own
// heading so that it runs on unbroken across the view); pixels blend between grid points, which is
// cheap on the software renderer and smooth enough for a gradient. Where the sky has a picture
// (clouds, stars) the pixels lay it over those colours, turned by the sky's rotation.
const char* skyVertex = R"(layout(location = 0) in vec2 corner;  // normalized device coordinates
uniform mat4 inverseViewProjection;
uniform vec3 top, horizon, bottom;
uniform float heading;  // the view's, as a share of a full turn
out vec3 sky;
out vec2 skyUv;
void main() {
    vec4 nearPoint = inverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = inverseViewProjection * vec4(corner, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = direction.y;
    sky = up >= 0.0 ? mix(horizon, top, sqrt(up)) : mix(horizon, bottom, sqrt(-up));
    float round = atan(direction.x, direction.z) / 6.2831853;
    skyUv = vec2(heading + fract(round - heading + 0.5) - 0.5, acos(clamp(up, -1.0, 1.0)) / 3.1415927);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* skyFragment = R"(in vec3 sky;
in vec2 skyUv;
uniform sampler2D picture;
uniform int textured;
uniform float turn;       // the sky's rotation as a share of a full turn
uniform vec3 pictureLight;
out vec4 fragment;
void main() {
    vec3 colour = sky;
    if (textured != 0) {
        vec4 p = texture(picture, vec2(skyUv.x - turn, skyUv.y));
        colour = mix(sky, p.rgb * pictureLight, p.a);
    }
    fragment = vec4(colour, 1.0);
}
)";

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

// Orthographic projection onto OpenGL's clip cube of a box seen down -z.
Matrix4 orthographic(float halfWidth, float halfHeight, float nearClip, float farClip) {
    Matrix4 m;
    m.at(0, 0) = 1 / halfWidth;
    m.at(1, 1) = 1 / halfHeight;
    m.at(2, 2) = -2 / (farClip - nearClip);
    m.at(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return m;
}

// The six planes of a view's box (each a, b, c, d with a x + b y + c z + d >= 0 inside), from its
// view-projection matrix.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};

    explicit Frustum(const Matrix4& m) {
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                auto& plane = planes[static_cast<std::size_t>(i * 2 + sign)];
                for (int c = 0; c < 4; ++c) plane[static_cast<std::size_t>(c)] = m.at(3, c) + (sign ? -1.0f : 1.0f) * m.at(i, c);
            }
    }
    bool mayShow(engine::Vector3 centre, float radius) const {
        for (const auto& p : planes) {
            float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius * length) return false;
        }
        return true;
    }
};

// Which list of a mesh a copy goes in: see-through colours blend, textures with clear pixels cut out.
std::vector<float>& copiesFor(MeshBuffers& mesh, const TextureCache::Texture* texture, GLuint white, bool seeThrough) {
    GLuint id = texture ? texture->id : white;
    if (seeThrough) return mesh.seeThrough[id];
    return texture && texture->cutout ? mesh.cutout[id] : mesh.opaque[id];
}

// How far the fog lets anything be seen: beyond it an object is the fog's colour through and
// through (linear fog past its end, exponential fog once less than a 255th of the object is left).
float fogFarEnd(const engine::RenderSettings& settings) {
    if (!settings.fog) return std::numeric_limits<float>::infinity();
    const float lastShade = std::log(255.0f);
    switch (settings.fogMode) {
    case engine::FogMode::Linear:
        return std::max(settings.fogEndDistance, settings.fogStartDistance);
    case engine::FogMode::Exponential:
        return settings.fogDensity > 0 ? lastShade / settings.fogDensity : std::numeric_limits<float>::infinity();
    case engine::FogMode::ExponentialSquared:
        return settings.fogDensity > 0 ? std::sqrt(lastShade) / settings.fogDensity : std::numeric_limits<float>::infinity();
    }
    return std::numeric_limits<float>::infinity();
}

// The longest of a placement's first three columns: how much it stretches a radius at most.
float largestColumn(const Matrix4& p) {
    float longest = 0;
    for (int c = 0; c < 3; ++c) longest = std::max(longest, std::sqrt(p.at(0, c) * p.at(0, c) + p.at(1, c) * p.at(1, c) + p.at(2, c) * p.at(2, c)));
    return longest;
}

float largest(engine::Vector3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

SceneRenderer::SceneRenderer() : SceneRenderer(ModelCache::findFolder(), TextureCache::findFolder()) {}

SceneRenderer::SceneRenderer(std::optional<std::filesystem::path> modelFolder, std::optional<std::filesystem::path> textureFolder)
    : shadow_(shadowVertex, shadowFragment),
      sky_(skyVertex, skyFragment),
      models_(std::move(modelFolder)),
      textures_(std::move(textureFolder)),
      effects_(textures_) {
    using Shape = engine::MeshRenderer::Shape;
    for (Shape shape : {Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Plane}) meshes_[shape].upload(primitiveMesh(shape));
    meshes_[Shape::Plane].groundLike = true;
    std::vector<MeshVertex> square;
    engine::Vector3 n{0, 0, -1};
    MeshVertex a{{-0.5f, -0.5f, 0}, n, {0, 1}}, b{{0.5f, -0.5f, 0}, n, {1, 1}}, c{{0.5f, 0.5f, 0}, n, {1, 0}}, d{{-0.5f, 0.5f, 0}, n, {0, 0}};
    square.insert(square.end(), {a, b, c, a, c, d});
    quad_.upload(square);
    // The sky's grid over the viewport, as triangles: few, since the software renderer pays for each
    // triangle, finer from top to bottom where the gradient changes.
    std::vector<float> grid;
    constexpr int columns = 8, rows = 16;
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
    glBindVertexArray(0);
    // The sun's depth map, its depths written as colours (a depth buffer of its own sorts them).
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, shadowMapSize, shadowMapSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // One sample per pixel, not four blended: the software renderer pays per sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &shadowDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, shadowDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize);
    glGenFramebuffers(1, &shadowFrame_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFrame_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shadowMap_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, shadowDepth_);
    GLenum colour = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &colour);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [shape, mesh] : meshes_) mesh.release();
    quad_.release();
    glDeleteBuffers(1, &skyBuffer_);
    glDeleteVertexArrays(1, &skyArray_);
    glDeleteFramebuffers(1, &shadowFrame_);
    glDeleteRenderbuffers(1, &shadowDepth_);
    glDeleteTextures(1, &shadowMap_);
}

namespace {
bool mountedOnCamera(const engine::Camera& camera) {
    for (const engine::GameObject* up = camera.gameObject().parent(); up; up = up->parent())
        if (const engine::Camera* below = up->getComponent<engine::Camera>(); below && below->enabled()) return true;
    return false;
}
}  // namespace

std::vector<ShaderSources> SceneRenderer::shaderSources() {
    std::vector<ShaderSources> all;
    for (int features = 0; features < 32; ++features)
        if ((!(features & 2) || (features & 1)) && (!(features & 16) || (features & 4)))  // a cutout is textured; shadow pixels need shadows
            all.push_back({"lit", litDefines(features) + litVertex, litDefines(features) + litFragment});
    all.insert(all.end(), {{"shadow", shadowVertex, shadowFragment}, {"sky", skyVertex, skyFragment}});
    return all;
}

engine::Camera* SceneRenderer::viewCamera(engine::App& app) {
    if (engine::Camera* main = engine::Camera::main()) return main;
    engine::Camera* chosen = nullptr;
    for (engine::Camera* camera : app.world().findObjectsOfType<engine::Camera>())
        if (camera->enabled() && !mountedOnCamera(*camera) && (!chosen || camera->depth > chosen->depth)) chosen = camera;
    return chosen;
}

bool SceneRenderer::draw(engine::App& app, const engine::Rect& viewport, int windowHeight, float seconds) {
    engine::Camera* camera = viewCamera(app);
    if (!camera) return false;
    const engine::Transform& place = camera->transform();
    float nearClip = std::max(camera->nearClipPlane, 0.01f);
    float farClip = std::max(camera->farClipPlane, nearClip + 0.01f);
    float fieldOfView = std::clamp(camera->fieldOfView, 1.0f, 179.0f);
    Matrix4 viewProjection = Matrix4::perspective(fieldOfView, viewport.width / std::max(viewport.height, 1.0f), nearClip, farClip) *
                             Matrix4::view(place.position(), place.rotation());

    seconds *= app.clock().scale;  // effects stand still while the game is paused
    ++frame_;
    // The picture goes where drawing went before (the window, or the world's own smaller picture).
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    target_ = static_cast<GLuint>(target);
    shadows_ = setLights(app, viewProjection, place.position(), place.forward(), farClip);
    gatherObjects(app, viewProjection, place.position(), fieldOfView);
    if (shadows_) drawShadowMap();
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(static_cast<float>(windowHeight) - viewport.y - viewport.height),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    glClear(GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    drawObjects(Pass::Opaque);
    drawObjects(Pass::Cutout);
    // The sky after the solid objects, only where none stands, to spare the software renderer.
    drawSky(viewProjection, place.forward());
    drawObjects(Pass::SeeThrough);
    effects_.draw(app, viewProjection.m.data(), place.position(), place.rotation(), seconds);
    return true;
}

void SceneRenderer::drawSky(const Matrix4& viewProjection, engine::Vector3 cameraForward) {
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
    const TextureCache::Texture* picture = settings.skybox ? textures_.find(settings.skybox->mainTexture) : nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.use();
    glUniformMatrix4fv(sky_.uniform("inverseViewProjection"), 1, GL_FALSE, inverse(viewProjection).m.data());
    glUniform1f(sky_.uniform("heading"), std::atan2(cameraForward.x, cameraForward.z) / (2 * std::numbers::pi_v<float>));
    setColor(sky_.uniform("top"), top);
    setColor(sky_.uniform("horizon"), horizon);
    setColor(sky_.uniform("bottom"), bottom);
    glUniform1i(sky_.uniform("picture"), 0);
    glUniform1i(sky_.uniform("textured"), picture ? 1 : 0);
    // Clouds and stars in the light of the sky they stand in: a night's are dim.
    setColor(sky_.uniform("pictureLight"), paled(top));
    const float turn = settings.skybox ? settings.skybox->getFloat("_Rotation") / 360.0f : 0.0f;
    glUniform1f(sky_.uniform("turn"), turn - std::floor(turn));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture ? picture->id : textures_.white());
    // The sky's picture is always seen larger than it is: one level, no choosing between smaller ones
    // per pixel, which spares the software renderer a good share of the sky's cost.
    if (picture) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindVertexArray(skyArray_);
    glDrawArrays(GL_TRIANGLES, 0, skyVertexCount_);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::gatherObjects(engine::App& app, const Matrix4& viewProjection, engine::Vector3 cameraPosition,
                                  float fieldOfView) {
    for (Mesh* mesh : allMeshes()) mesh->clearCopies();
    counts_ = {};
    const Frustum view(viewProjection);
    // Out of view, beyond the fog's far end, or so far that it would cover less than about a pixel:
    // left out (a blade of grass far off costs the software renderer its triangles and shows nothing).
    const float halfView = std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180);
    const float tinyShare = halfView / 700.0f;
    const float coarseDistance = coarseReach * std::tan(std::numbers::pi_v<float> / 6) / halfView;
    const float fogReach = fogFarEnd(engine::RenderSettings::current());
    auto shows = [&](engine::Vector3 centre, float radius) {
        const float distance = (centre - cameraPosition).magnitude();
        return view.mayShow(centre, radius) && radius > distance * tinyShare && distance - radius < fogReach;
    };
    auto partShows = [&](engine::Vector3 centre, float radius) {
        return view.mayShow(centre, radius) && (centre - cameraPosition).magnitude() - radius < fogReach;
    };
    // What casts a shadow: solid copies in the sun's box, but not a small prop far off, whose shadow
    // would be a few texels of the map on pixels that take it at their corners anyway, and nothing
    // wholly past casterReach (the software renderer pays for every caster's triangles in the map).
    const Frustum sunBox(sunViewProjection_);
    auto casts = [&](engine::Vector3 centre, float radius) {
        const float distance = (centre - cameraPosition).magnitude();
        return shadows_ && sunBox.mayShow(centre, radius) &&
               (radius >= smallCaster || distance < smallCasterReach) && distance - radius < casterReach;
    };
    // Appends one copy and, when it casts, the same to its mesh's casters.
    auto place = [&](Mesh& mesh, std::vector<float>& list, bool caster, const Matrix4& placement,
                     const std::array<engine::Vector3, 3>& normals, engine::Color color, engine::Vector2 repeats,
                     engine::Vector2 offset) {
        appendInstance(list, placement, normals, color, repeats, offset);
        mesh.nearest = std::min(mesh.nearest, (placement.transformPoint({}) - cameraPosition).magnitude());
        if (caster && !mesh.groundLike) mesh.casters.insert(mesh.casters.end(), list.end() - instanceFloats, list.end());
    };
    const GLuint white = textures_.white();
    for (engine::MeshRenderer* renderer : app.world().findObjectsOfType<engine::MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        const engine::Transform& t = renderer->transform();
        const engine::Material* material = renderer->material.get();
        engine::Color color = material ? material->color : engine::Color::white();
        const TextureCache::Texture* texture = material ? textures_.find(material->mainTexture) : nullptr;
        engine::Vector2 offset = material ? material->mainTextureOffset() : engine::Vector2{};
        const Model* model = models_.find(renderer->model);
        if (model) {
            engine::Vector3 scale = t.lossyScale();
            if (!shows(t.position(), model->radius * largest(scale))) {
                ++counts_.culled;
                continue;
            }
            ++counts_.drawn;
            const float reach = model->radius * largest(scale);
            const bool caster = casts(t.position(), reach) && !(texture && texture->cutout);
            const bool far = (t.position() - cameraPosition).magnitude() - reach > coarseDistance;
            if (far) ++counts_.coarse;
            const ModelPose* pose = nullptr;
            if (poseHook_ && model->named) {
                pose_.clear();
                poseHook_(*renderer, pose_);
                pose = &pose_;
            }
            std::vector<Matrix4> placements = model->placements(Matrix4::placement(t.position(), t.rotation(), scale), pose);
            for (std::size_t i = 0; i < model->nodes.size(); ++i)
                for (int index : model->nodes[i].parts) {
                    const Model::Part& part = model->parts[static_cast<std::size_t>(index)];
                    // A part out of view or past the fog is left out (a terrain's tiles behind the camera).
                    // Far off, so is a posed model's part smaller than smallPart (a pixel or two there).
                    const float partReach = part.radius * largestColumn(placements[i]);
                    if (model->parts.size() > 1 && (!partShows(placements[i].transformPoint(part.centre), partReach) ||
                                                    (far && partReach < smallPart)))
                        continue;
                    engine::Color c{color.r * part.tint.r, color.g * part.tint.g, color.b * part.tint.b, color.a * part.tint.a};
                    const bool seeThrough = c.a < 1 || part.seeThrough;
                    Mesh& mesh = far && part.coarse ? *part.coarse : *part.mesh;
                    place(mesh, copiesFor(mesh, texture, white, seeThrough), caster && !seeThrough, placements[i],
                          normalColumns(placements[i]), c, {1, 1}, offset);
                }
            continue;
        }
        engine::Vector3 natural = naturalExtents(renderer->shape);
        engine::Vector3 size = scaled(t.lossyScale(), renderer->size);
        if (!shows(t.position(), 0.5f * size.magnitude())) {
            ++counts_.culled;
            continue;
        }
        ++counts_.drawn;
        // A texture repeats about every two metres across a primitive, every four over the ground.
        auto repeats = [](float metres, float every) { return std::max(1.0f, std::round(std::abs(metres) / every)); };
        engine::Vector2 tiling = renderer->shape == engine::MeshRenderer::Shape::Plane
                                     ? engine::Vector2{repeats(size.x, 4), repeats(size.z, 4)}
                                     : engine::Vector2{repeats(std::max(size.x, size.z), 2), repeats(size.y, 2)};
        engine::Vector3 stretch{size.x / natural.x, size.y / natural.y, size.z / natural.z};
        const bool caster = casts(t.position(), 0.5f * size.magnitude()) && color.a >= 1 && !(texture && texture->cutout);
        Mesh& mesh = meshes_.at(renderer->shape);
        place(mesh, copiesFor(mesh, texture, white, color.a < 1), caster, Matrix4::placement(t.position(), t.rotation(), stretch),
              normalPlacement(t.rotation(), stretch), color, tiling, offset);
    }
    for (engine::SpriteRenderer* sprite : app.world().findObjectsOfType<engine::SpriteRenderer>()) {
        if (!sprite->enabled()) continue;
        const engine::Transform& t = sprite->transform();
        if (!shows(t.position(), 0.75f * largest(t.lossyScale()))) {
            ++counts_.culled;
            continue;
        }
        ++counts_.drawn;
        const engine::Material* material = sprite->material.get();
        engine::Color tint = material ? material->color : engine::Color::white();
        engine::Color c{sprite->color.r * tint.r, sprite->color.g * tint.g, sprite->color.b * tint.b, sprite->color.a * tint.a};
        const TextureCache::Texture* texture =
            textures_.find(!sprite->sprite.empty() ? sprite->sprite : material ? material->mainTexture : std::string());
        const bool caster = casts(t.position(), 0.75f * largest(t.lossyScale())) && c.a >= 1 && !(texture && texture->cutout);
        place(quad_, copiesFor(quad_, texture, white, c.a < 1), caster, Matrix4::placement(t.position(), t.rotation(), t.lossyScale()),
              normalPlacement(t.rotation(), t.lossyScale()), c, {1, 1}, material ? material->mainTextureOffset() : engine::Vector2{});
    }
}

bool SceneRenderer::setLights(engine::App& app, const Matrix4& viewProjection, engine::Vector3 cameraPosition,
                              engine::Vector3 cameraForward, float farClip) {
    // The sun is the brightest directional light; the other lights are the ones nearest the camera.
    std::vector<engine::Light*> lights;
    engine::Light* sun = nullptr;
    for (engine::Light* light : app.world().findObjectsOfType<engine::Light>()) {
        if (!light->enabled() || light->intensity <= 0) continue;
        if (light->type == engine::LightType::Directional && (!sun || light->intensity > sun->intensity)) {
            if (sun) lights.push_back(sun);
            sun = light;
        } else {
            lights.push_back(light);
        }
    }
    auto distance = [cameraPosition](const engine::Light* light) {
        return light->type == engine::LightType::Directional ? 0.0f : (light->transform().position() - cameraPosition).magnitude() - light->range;
    };
    std::stable_sort(lights.begin(), lights.end(), [&](const engine::Light* a, const engine::Light* b) { return distance(a) < distance(b); });
    float places[maxLights * 4] = {}, colors[maxLights * 3] = {}, ranges[maxLights] = {};
    float spotPlaces[maxSpots * 3] = {}, spotColors[maxSpots * 3] = {}, spotRanges[maxSpots] = {}, spotAims[maxSpots * 4] = {};
    int count = 0, spots = 0;
    for (engine::Light* light : lights) {
        bool directional = light->type == engine::LightType::Directional;
        engine::Vector3 v = directional ? light->transform().forward() : light->transform().position();
        engine::Color shine{light->color.r * light->intensity, light->color.g * light->intensity, light->color.b * light->intensity, 1};
        if (light->type == engine::LightType::Spot) {
            if (spots == maxSpots) continue;
            engine::Vector3 aim = light->transform().forward();
            float* p = spotPlaces + spots * 3;
            p[0] = v.x, p[1] = v.y, p[2] = v.z;
            float* c = spotColors + spots * 3;
            c[0] = shine.r, c[1] = shine.g, c[2] = shine.b;
            spotRanges[spots] = light->range;
            float* a = spotAims + spots * 4;
            // The light's spotAngle is the cone's full width.
            a[0] = aim.x, a[1] = aim.y, a[2] = aim.z, a[3] = std::cos(light->spotAngle * 0.5f * std::numbers::pi_v<float> / 180);
            ++spots;
            continue;
        }
        if (count == maxLights) continue;
        float* p = places + count * 4;
        p[0] = v.x, p[1] = v.y, p[2] = v.z, p[3] = directional ? 0.0f : 1.0f;
        float* c = colors + count * 3;
        c[0] = shine.r, c[1] = shine.g, c[2] = shine.b;
        ranges[count] = light->range;
        ++count;
    }
    // The sun's box: the shadow area around a point ahead of the camera, deep enough for what stands
    // between the sun and it.
    bool shadows = sun != nullptr;
    engine::Vector3 sunDirection = sun ? sun->transform().forward() : engine::Vector3{0, -1, 0};
    if (sun) {
        float half = shadowArea / 2;
        engine::Vector3 focus = cameraPosition + cameraForward * std::min(half * 0.8f, farClip * 0.5f);
        constexpr float depth = 200;
        sunViewProjection_ = orthographic(half, half, 0.1f, depth) *
                             Matrix4::view(focus - sunDirection * (depth / 2), sun->transform().rotation());
    }
    light_.viewProjection = viewProjection;
    light_.cameraPosition = cameraPosition;
    light_.sunDirection = sunDirection;
    light_.sunColor = sun ? engine::Color{sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1}
                          : engine::Color::black();
    light_.lightCount = count;
    light_.spotCount = spots;
    light_.places.assign(places, places + maxLights * 4);
    light_.colors.assign(colors, colors + maxLights * 3);
    light_.ranges.assign(ranges, ranges + maxLights);
    light_.spotPlaces.assign(spotPlaces, spotPlaces + maxSpots * 3);
    light_.spotColors.assign(spotColors, spotColors + maxSpots * 3);
    light_.spotRanges.assign(spotRanges, spotRanges + maxSpots);
    light_.spotAims.assign(spotAims, spotAims + maxSpots * 4);
    return shadows;
}

GlProgram& SceneRenderer::litProgram(int features) {
    LitProgram& slot = lit_[static_cast<std::size_t>(features)];
    if (!slot.program) {
        const std::string defines = litDefines(features);
        slot.program = std::make_unique<GlProgram>((defines + litVertex).c_str(), (defines + litFragment).c_str());
    }
    GlProgram& program = *slot.program;
    program.use();
    if (slot.frame == frame_) return program;
    slot.frame = frame_;
    const engine::RenderSettings& settings = engine::RenderSettings::current();
    const LitUniforms& l = light_;
    glUniformMatrix4fv(program.uniform("viewProjection"), 1, GL_FALSE, l.viewProjection.m.data());
    glUniformMatrix4fv(program.uniform("sunViewProjection"), 1, GL_FALSE, sunViewProjection_.m.data());
    glUniform3f(program.uniform("cameraPosition"), l.cameraPosition.x, l.cameraPosition.y, l.cameraPosition.z);
    glUniform1i(program.uniform("lightCount"), l.lightCount);
    glUniform4fv(program.uniform("lightPlace"), maxLights, l.places.data());
    glUniform3fv(program.uniform("lightColor"), maxLights, l.colors.data());
    glUniform1fv(program.uniform("lightRange"), maxLights, l.ranges.data());
    glUniform1i(program.uniform("spotCount"), l.spotCount);
    glUniform3fv(program.uniform("spotPlace"), maxSpots, l.spotPlaces.data());
    glUniform3fv(program.uniform("spotColor"), maxSpots, l.spotColors.data());
    glUniform1fv(program.uniform("spotRange"), maxSpots, l.spotRanges.data());
    glUniform4fv(program.uniform("spotAim"), maxSpots, l.spotAims.data());
    glUniform3f(program.uniform("sunDirection"), l.sunDirection.x, l.sunDirection.y, l.sunDirection.z);
    setColor(program.uniform("sunColor"), l.sunColor);
    glUniform1i(program.uniform("mainTexture"), 0);
    glUniform1i(program.uniform("shadowMap"), 1);
    // The ambient light by the render state: in skybox mode it comes from the sky's colours, so a
    // night sky gives a dark night.
    const engine::AmbientColors ambient = settings.ambient();
    glUniform1i(program.uniform("ambientMode"), static_cast<int>(engine::AmbientMode::Trilight));
    setColor(program.uniform("ambientSky"), ambient.sky);
    setColor(program.uniform("ambientEquator"), ambient.equator);
    setColor(program.uniform("ambientGround"), ambient.ground);
    glUniform1i(program.uniform("fogMode"), settings.fog ? static_cast<int>(settings.fogMode) : -1);
    setColor(program.uniform("fogColor"), settings.fogColor);
    glUniform1f(program.uniform("fogDensity"), settings.fogDensity);
    glUniform1f(program.uniform("fogStart"), settings.fogStartDistance);
    glUniform1f(program.uniform("fogEnd"), settings.fogEndDistance);
    return program;
}

void SceneRenderer::drawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFrame_);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    // Pushed away a little so that a surface does not shade itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadow_.use();
    glUniformMatrix4fv(shadow_.uniform("sunViewProjection"), 1, GL_FALSE, sunViewProjection_.m.data());
    // Each mesh's casters in one draw, whatever their textures. The ground (the plane and the
    // terrains) only takes shadows: drawing it into the map would fill every pixel of it.
    for (Mesh* mesh : allMeshes()) {
        if (mesh->casters.empty()) continue;
        glBindVertexArray(mesh->array);
        mesh->drawCopies(mesh->casters);
        ++counts_.shadowDraws;
        counts_.shadowTriangles += static_cast<long>(mesh->indexCount / 3) * static_cast<long>(mesh->casters.size() / instanceFloats);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

std::vector<SceneRenderer::Mesh*> SceneRenderer::allMeshes() {
    std::vector<Mesh*> all{&quad_};
    for (auto& [shape, mesh] : meshes_) all.push_back(&mesh);
    models_.forEachMesh([&all](MeshBuffers& mesh) { all.push_back(&mesh); });
    return all;
}

void SceneRenderer::drawObjects(Pass pass) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (pass == Pass::SeeThrough) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
    }
    if (pass == Pass::Opaque) {
        // The faces turned away are hidden behind the front ones: the software renderer is spared
        // setting up and depth-testing half of every solid's triangles.
        // The shapes' triangles run clockwise on the screen seen from their front (the world is
        // left-handed, OpenGL's clip space right-handed).
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
    }
    // Near to far, so that the software renderer finds the pixels of what stands behind hidden
    // before it shades them; the ground last, since its pixels are the dearest (they take the sun's
    // shadow each).
    std::vector<Mesh*> meshes = allMeshes();
    std::stable_sort(meshes.begin(), meshes.end(), [](const Mesh* a, const Mesh* b) {
        return a->groundLike != b->groundLike ? !a->groundLike : a->nearest < b->nearest;
    });
    for (Mesh* mesh : meshes) {
        auto& lists = pass == Pass::Opaque ? mesh->opaque : pass == Pass::Cutout ? mesh->cutout : mesh->seeThrough;
        bool bound = false;
        for (const auto& [texture, copies] : lists) {
            if (copies.empty()) continue;
            // The ground takes the sun's shadows per pixel, everything else at its corners.
            int features = (texture != textures_.white() ? 1 : 0) | (pass == Pass::Cutout ? 2 : 0) | (shadows_ ? 4 : 0) |
                           (light_.spotCount > 0 ? 8 : 0) | (shadows_ && mesh->groundLike ? 16 : 0);
            litProgram(features);
            if (!bound) glBindVertexArray(mesh->array), bound = true;
            glBindTexture(GL_TEXTURE_2D, texture);
            mesh->drawCopies(copies);
            ++counts_.draws;
            counts_.triangles += static_cast<long>(mesh->indexCount / 3) * static_cast<long>(copies.size() / instanceFloats);
        }
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

}  // namespace commando::window
