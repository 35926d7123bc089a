#include "app/window/effects_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/run/app.h"

namespace commando::window {

namespace {

// Each corner of a billboard: its place, where it lies on the spot (-1..1 from the middle; a
// streak's corners lie across it only) and its colour.
const char* effectsVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 corner;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 spot;
out vec4 tint;
void main() {
    spot = corner;
    tint = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Bright in the middle, nothing at the rim; or the particle's picture, tinted.
const char* effectsFragment = R"(
in vec2 spot;
in vec4 tint;
uniform sampler2D picture;
uniform int textured;
out vec4 fragment;
void main() {
    if (textured != 0) {
        fragment = tint * texture(picture, spot * 0.5 + 0.5);
    } else {
        float d = dot(spot, spot);
        fragment = vec4(tint.rgb, tint.a * clamp(1.0 - d, 0.0, 1.0));
    }
}
)";

constexpr int vertexFloats = 9;
// Events older than this when first seen (a stall, a run before the window looked) are let go.
constexpr double staleSeconds = 0.25;

}  // namespace

const char* EffectsRenderer::vertexBody() { return effectsVertex; }
const char* EffectsRenderer::fragmentBody() { return effectsFragment; }

EffectsRenderer::EffectsRenderer(TextureCache& textures)
    : textures_(textures), program_(effectsVertex, effectsFragment) {
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = vertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

EffectsRenderer::~EffectsRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &array_);
}

float EffectsRenderer::between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

engine::Vector3 EffectsRenderer::scatter(engine::Vector3 around, float spread) {
    engine::Vector3 d = around + engine::Vector3{between(-1, 1), between(-1, 1), between(-1, 1)} * spread;
    return d.sqrMagnitude() > 1e-8f ? d.normalized() : engine::Vector3::up();
}

void EffectsRenderer::add(Spark spark) {
    if (sparks_.size() >= maxEffects) sparks_.erase(sparks_.begin());
    sparks_.push_back(spark);
}

namespace {
// A flash or a tracer fades out in its own colour.
engine::Color faded(engine::Color c) { return {c.r, c.g, c.b, 0}; }
}  // namespace

void EffectsRenderer::draw(engine::App& app, const float* viewProjection, engine::Vector3 cameraPosition,
                           engine::Quaternion cameraRotation, float seconds) {
    const kit::VisualEvents& record = app.service<kit::VisualEvents>();
    const double now = app.clock().gameTime;
    // Another run (or the same one started over) numbers its events afresh.
    if (record.count() < seen_ || now < lastTime_) {
        seen_ = 0;
        sparks_.clear();
        emitters_.clear();
    }
    lastTime_ = now;
    age(seconds);
    // Impacts and explosions come as copies of effect templates, drawn as particle systems.
    for (const kit::VisualEvent& event : record.since(seen_))
        if (event.kind == kit::VisualEvent::Kind::Shot && event.time >= now - staleSeconds) shot(event);
    seen_ = record.count();
    emit(app, seconds);
    if (sparks_.empty()) return;

    const engine::Vector3 right = cameraRotation * engine::Vector3::right();
    const engine::Vector3 up = cameraRotation * engine::Vector3::up();
    program_.use();
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, viewProjection);
    glUniform1i(program_.uniform("picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // One draw per look: dust, blood and smoke over the scene first, then the light of fire and
    // sparks added on top; the plain spots before each texture.
    std::vector<GLuint> textures{0};
    for (const Spark& s : sparks_)
        if (std::find(textures.begin(), textures.end(), s.texture) == textures.end()) textures.push_back(s.texture);
    for (bool additive : {false, true}) {
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (GLuint texture : textures) {
            build(additive, texture, cameraPosition, right, up);
            if (vertices_.empty()) continue;
            glUniform1i(program_.uniform("textured"), texture != 0 ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, texture);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / vertexFloats));
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void EffectsRenderer::emit(engine::App& app, float seconds) {
    const double now = app.clock().gameTime;
    std::map<const engine::ParticleSystem*, Emitter> live;
    for (engine::ParticleSystem* system : app.world().findObjectsOfType<engine::ParticleSystem>()) {
        if (!system->enabled()) continue;
        Emitter emitter;
        // An entry of a destroyed system whose address came back is not this one's.
        if (auto found = emitters_.find(system);
            found != emitters_.end() && !found->second.lifetime.expired() && found->second.lifetime.lock()->alive)
            emitter = found->second;
        emitter.lifetime = system->lifetime();
        live.emplace(system, emitter);
    }
    for (const Spark& s : sparks_)
        if (auto found = live.find(static_cast<const engine::ParticleSystem*>(s.owner)); found != live.end()) ++found->second.alive;
    for (auto& [system, emitter] : live) {
        const int room = std::max(system->maxParticles, 0) - emitter.alive;
        const TextureCache::Texture* picture = textures_.find(system->texture);
        const GLuint texture = picture ? picture->id : 0;
        int made = 0;
        if (emitter.plays != system->playCount()) {
            emitter.plays = system->playCount();
            // A burst seen late (the window looked away, a stalled frame) shows what is left of it.
            const float late = static_cast<float>(std::max(now - system->playedAt(), 0.0));
            if (late < system->particleLifetime)
                for (int i = 0; i < system->burst && made < room; ++i, ++made) add(particle(*system, texture, late));
        }
        if (system->isPlaying() && system->emissionRate > 0) {
            emitter.owed += system->emissionRate * seconds;
            for (; emitter.owed >= 1 && made < room; emitter.owed -= 1, ++made) add(particle(*system, texture, 0));
            emitter.owed = std::min(emitter.owed, 1.0f);
        } else {
            emitter.owed = 0;
        }
        emitter.alive = 0;
    }
    emitters_ = std::move(live);
}

EffectsRenderer::Spark EffectsRenderer::particle(const engine::ParticleSystem& system, GLuint texture, float age) {
    const engine::Transform& t = system.transform();
    const float life = std::max(system.particleLifetime, 0.01f);
    const float speed = system.speed * (1.0f + between(-1, 1) * std::clamp(system.speedSpread, 0.0f, 1.0f));
    Spark s{.position = t.position(), .velocity = scatter(t.forward(), std::max(system.spread, 0.0f)) * speed};
    s.life = life;
    s.size = std::max(system.startSize, 0.0f);
    s.growth = (system.endSize - system.startSize) / life;
    s.gravity = system.gravity;
    s.drag = std::max(system.drag, 0.0f);
    s.color = system.startColor;
    s.endColor = system.endColor;
    s.additive = system.additive;
    s.texture = texture;
    s.owner = &system;
    // Moved on to where it would be now.
    for (float left = age; left > 0; left -= 0.05f) {
        const float step = std::min(left, 0.05f);
        s.age += step;
        s.position += s.velocity * step;
        s.velocity.y -= s.gravity * step;
        s.velocity *= std::max(0.0f, 1.0f - s.drag * step);
        s.size = std::max(s.size + s.growth * step, 0.0f);
    }
    return s;
}

void EffectsRenderer::age(float seconds) {
    if (seconds <= 0) return;
    for (Spark& s : sparks_) {
        s.age += seconds;
        engine::Vector3 step = s.velocity * seconds;
        if (s.length > 0) {
            // A tracer's head stops where the bullet did.
            const float moved = step.magnitude();
            if (moved >= s.travel) {
                step = moved > 0 ? step * (s.travel / moved) : step;
                s.velocity = {};
            }
            s.travel = std::max(s.travel - moved, 0.0f);
        }
        s.position += step;
        s.velocity.y -= s.gravity * seconds;
        s.velocity *= std::max(0.0f, 1.0f - s.drag * seconds);
        s.size = std::max(s.size + s.growth * seconds, 0.0f);
    }
    std::erase_if(sparks_, [](const Spark& s) { return s.age >= s.life; });
}

void EffectsRenderer::shot(const kit::VisualEvent& e) {
    // The flash: a heavier gun's is bigger; the player's, close to the eye, is kept small enough
    // not to blind.
    const float flash = e.byPlayer ? std::clamp(0.16f + e.size * 0.003f, 0.16f, 0.45f) : 0.45f;
    const engine::Color fire{1, 0.75f, 0.35f, 1}, core{1, 1, 0.85f, 1};
    add({.position = e.at, .age = 0, .life = 0.06f, .size = flash, .growth = flash * 4, .color = fire, .endColor = faded(fire)});
    add({.position = e.at, .age = 0, .life = 0.04f, .size = flash * 0.45f, .color = core, .endColor = faded(core)});
    const engine::Vector3 path = e.to - e.at;
    const float distance = path.magnitude();
    if (distance < 1.5f) return;
    const engine::Vector3 direction = path * (1.0f / distance);
    constexpr float speed = 300;
    Spark tracer{.position = e.at + direction * 0.5f, .velocity = direction * speed, .tail = direction * -1.0f};
    tracer.length = std::min(5.0f, distance);
    tracer.travel = distance - 0.5f;
    tracer.life = tracer.travel / speed + 0.04f;
    tracer.size = e.byPlayer ? 0.025f : 0.04f;
    tracer.color = {1, 0.85f, 0.55f, 0.9f};
    tracer.endColor = faded(tracer.color);
    add(tracer);
}

void EffectsRenderer::build(bool additive, GLuint texture, engine::Vector3 cameraPosition, engine::Vector3 right, engine::Vector3 up) {
    vertices_.clear();
    auto corner = [this](engine::Vector3 p, float u, float v, engine::Color c, float a) {
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, a});
    };
    for (const Spark& s : sparks_) {
        if (s.additive != additive || s.texture != texture) continue;
        const float t = std::clamp(s.age / s.life, 0.0f, 1.0f);
        const engine::Color c{s.color.r + (s.endColor.r - s.color.r) * t, s.color.g + (s.endColor.g - s.color.g) * t,
                              s.color.b + (s.endColor.b - s.color.b) * t, 1};
        const float alpha = s.color.a + (s.endColor.a - s.color.a) * t;
        if (alpha <= 0 || s.size <= 0) continue;
        const float h = s.size * 0.5f;
        if (s.length <= 0) {
            // Picture rows run down from the top: the spot's v grows upwards, so the picture stands upright.
            const engine::Vector3 a = s.position - right * h - up * h, b = s.position + right * h - up * h;
            const engine::Vector3 d2 = s.position + right * h + up * h, e = s.position - right * h + up * h;
            corner(a, -1, 1, c, alpha), corner(b, 1, 1, c, alpha), corner(d2, 1, -1, c, alpha);
            corner(a, -1, 1, c, alpha), corner(d2, 1, -1, c, alpha), corner(e, -1, -1, c, alpha);
            continue;
        }
        // A streak: as wide as its size across the line of sight, fading towards its tail; never
        // longer than the way the bullet came.
        const float flown = std::min(s.length, s.age * 300.0f + 0.5f);
        const engine::Vector3 head = s.position, tail = s.position + s.tail * flown;
        engine::Vector3 side = cross(s.tail, head - cameraPosition);
        if (side.sqrMagnitude() < 1e-10f) continue;
        side = side.normalized() * h;
        corner(head + side, 0, 1, c, alpha), corner(head - side, 0, -1, c, alpha), corner(tail - side, 0, -1, c, 0);
        corner(head + side, 0, 1, c, alpha), corner(tail - side, 0, -1, c, 0), corner(tail + side, 0, 1, c, 0);
    }
}

}  // namespace commando::window
