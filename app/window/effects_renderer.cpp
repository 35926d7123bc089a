#include "app/window/effects_renderer.h"

#include <algorithm>
#include <cmath>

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

// Bright in the middle, nothing at the rim.
const char* effectsFragment = R"(
in vec2 spot;
in vec4 tint;
out vec4 fragment;
void main() {
    float d = dot(spot, spot);
    fragment = vec4(tint.rgb, tint.a * clamp(1.0 - d, 0.0, 1.0));
}
)";

constexpr int vertexFloats = 9;
// Events older than this when first seen (a stall, a run before the window looked) are let go.
constexpr double staleSeconds = 0.25;

}  // namespace

const char* EffectsRenderer::vertexBody() { return effectsVertex; }
const char* EffectsRenderer::fragmentBody() { return effectsFragment; }

EffectsRenderer::EffectsRenderer()
    : program_(effectsVertex, effectsFragment) {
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

void EffectsRenderer::draw(engine::App& app, const float* viewProjection, engine::Vector3 cameraPosition,
                           engine::Quaternion cameraRotation, float seconds) {
    const kit::VisualEvents& record = app.service<kit::VisualEvents>();
    const double now = app.clock().gameTime;
    // Another run (or the same one started over) numbers its events afresh.
    if (record.count() < seen_ || now < lastTime_) {
        seen_ = 0;
        sparks_.clear();
    }
    lastTime_ = now;
    age(seconds);
    for (const kit::VisualEvent& event : record.since(seen_))
        if (event.time >= now - staleSeconds) take(event);
    seen_ = record.count();
    if (sparks_.empty()) return;

    const engine::Vector3 right = cameraRotation * engine::Vector3::right();
    const engine::Vector3 up = cameraRotation * engine::Vector3::up();
    program_.use();
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, viewProjection);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Dust, blood and smoke over the scene first, then the light of fire and sparks added on top.
    for (bool additive : {false, true}) {
        build(additive, cameraPosition, right, up);
        if (vertices_.empty()) continue;
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / vertexFloats));
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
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

void EffectsRenderer::take(const kit::VisualEvent& event) {
    switch (event.kind) {
        case kit::VisualEvent::Kind::Shot: shot(event); break;
        case kit::VisualEvent::Kind::Impact: impact(event); break;
        case kit::VisualEvent::Kind::Explosion: explosion(event); break;
    }
}

void EffectsRenderer::shot(const kit::VisualEvent& e) {
    // The flash: a heavier gun's is bigger; the player's, close to the eye, is kept small enough
    // not to blind.
    const float flash = e.byPlayer ? std::clamp(0.16f + e.size * 0.003f, 0.16f, 0.45f) : 0.45f;
    add({.position = e.at, .age = 0, .life = 0.06f, .size = flash, .growth = flash * 4, .color = {1, 0.75f, 0.35f, 1}});
    add({.position = e.at, .age = 0, .life = 0.04f, .size = flash * 0.45f, .color = {1, 1, 0.85f, 1}});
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
    add(tracer);
}

void EffectsRenderer::impact(const kit::VisualEvent& e) {
    const engine::Vector3 n = e.normal.sqrMagnitude() > 0 ? e.normal : engine::Vector3::up();
    const engine::Vector3 at = e.at + n * 0.03f;
    switch (e.surface) {
        case kit::ImpactSurface::Sparks:
            add({.position = at, .life = 0.07f, .size = 0.45f, .color = {1, 0.85f, 0.5f, 1}});
            for (int i = 0; i < 12; ++i)
                add({.position = at, .velocity = scatter(n, 0.9f) * between(3, 8), .life = between(0.2f, 0.45f),
                     .size = between(0.03f, 0.06f), .gravity = 9.8f, .drag = 1, .color = {1, between(0.6f, 0.85f), 0.3f, 1}});
            break;
        case kit::ImpactSurface::Dust:
            for (int i = 0; i < 8; ++i)
                add({.position = at, .velocity = scatter(n, 0.7f) * between(0.4f, 1.6f), .life = between(0.6f, 1.0f),
                     .size = between(0.2f, 0.4f), .growth = 1.0f, .gravity = -0.2f, .drag = 2,
                     .color = {0.55f, 0.46f, 0.33f, 0.75f}, .additive = false});
            break;
        case kit::ImpactSurface::Blood:
            add({.position = at, .life = 0.35f, .size = 0.45f, .growth = 1.2f, .color = {0.55f, 0.02f, 0.02f, 0.8f}, .additive = false});
            for (int i = 0; i < 10; ++i)
                add({.position = at, .velocity = scatter(n, 0.8f) * between(1, 3.5f), .life = between(0.35f, 0.6f),
                     .size = between(0.04f, 0.09f), .gravity = 9.8f, .color = {0.62f, 0.02f, 0.02f, 0.95f}, .additive = false});
            break;
    }
}

void EffectsRenderer::explosion(const kit::VisualEvent& e) {
    const float r = std::max(e.size, 1.0f);
    const engine::Vector3 at = e.at + engine::Vector3{0, 0.3f, 0};
    add({.position = at, .life = 0.35f, .size = r * 0.5f, .growth = r * 1.4f, .color = {1, 0.65f, 0.25f, 1}});
    add({.position = at, .life = 0.15f, .size = r * 0.35f, .growth = r, .color = {1, 1, 0.8f, 1}});
    for (int i = 0; i < 36; ++i)
        add({.position = at, .velocity = scatter(engine::Vector3::up(), 1.3f) * between(2, r * 1.8f), .life = between(0.35f, 0.7f),
             .size = between(0.3f, 0.7f), .growth = 0.8f, .gravity = 3, .drag = 2.5f, .color = {1, between(0.45f, 0.7f), 0.15f, 1}});
    for (int i = 0; i < 16; ++i)
        add({.position = at, .velocity = scatter(engine::Vector3::up(), 1.0f) * between(6, 12), .life = between(0.5f, 0.9f),
             .size = 0.06f, .gravity = 9.8f, .drag = 0.5f, .color = {1, 0.8f, 0.4f, 1}});
    for (int i = 0; i < 14; ++i)
        add({.position = at, .velocity = scatter(engine::Vector3::up(), 0.8f) * between(0.5f, 2), .life = between(1.4f, 2.2f),
             .size = r * between(0.2f, 0.35f), .growth = r * 0.35f, .gravity = -0.6f, .drag = 1,
             .color = {0.17f, 0.16f, 0.15f, 0.7f}, .additive = false});
}

void EffectsRenderer::build(bool additive, engine::Vector3 cameraPosition, engine::Vector3 right, engine::Vector3 up) {
    vertices_.clear();
    auto corner = [this](engine::Vector3 p, float u, float v, engine::Color c, float a) {
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, a});
    };
    for (const Spark& s : sparks_) {
        if (s.additive != additive) continue;
        const float alpha = s.color.a * (1.0f - s.age / s.life);
        if (alpha <= 0 || s.size <= 0) continue;
        const float h = s.size * 0.5f;
        if (s.length <= 0) {
            const engine::Vector3 a = s.position - right * h - up * h, b = s.position + right * h - up * h;
            const engine::Vector3 c = s.position + right * h + up * h, d = s.position - right * h + up * h;
            corner(a, -1, -1, s.color, alpha), corner(b, 1, -1, s.color, alpha), corner(c, 1, 1, s.color, alpha);
            corner(a, -1, -1, s.color, alpha), corner(c, 1, 1, s.color, alpha), corner(d, -1, 1, s.color, alpha);
            continue;
        }
        // A streak: as wide as its size across the line of sight, fading towards its tail; never
        // longer than the way the bullet came.
        const float flown = std::min(s.length, s.age * 300.0f + 0.5f);
        const engine::Vector3 head = s.position, tail = s.position + s.tail * flown;
        engine::Vector3 side = cross(s.tail, head - cameraPosition);
        if (side.sqrMagnitude() < 1e-10f) continue;
        side = side.normalized() * h;
        corner(head + side, 0, 1, s.color, alpha), corner(head - side, 0, -1, s.color, alpha), corner(tail - side, 0, -1, s.color, 0);
        corner(head + side, 0, 1, s.color, alpha), corner(tail - side, 0, -1, s.color, 0), corner(tail + side, 0, 1, s.color, 0);
    }
}

}  // namespace commando::window
