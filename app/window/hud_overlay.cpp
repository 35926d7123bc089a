/*
 * Draws the player's overlay over the finished picture: the sniper scope, the red of being hurt,
 * arrows towards incoming fire and the objective's triangle. Each draw empties the batch, brings
 * the state kept between frames up to date from the player's health and the record of shots, and
 * lets the shape methods append coloured triangles in window pixels. The whole batch then goes out
 * in one draw call, so shapes added later cover earlier ones. The viewport's area has to be stored
 * first, because the shapes take their place and size from it.
 */
#include "app/window/hud_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/window/effects_renderer.h"
#include "damage/damage_arrow.h"
#include "damage/damage_overlay.h"
#include "engine/run/app.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/visual_events.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"
#include "kit/widgets/sprite_widget.h"
#include "missions/objective_guide.h"

namespace commando::window {

namespace {

// Pixels become clip coordinates with y turned over, since the window counts downwards and OpenGL
// upwards. In a 1280 x 720 window, pixel (320, 180) lands at (-0.5, 0.5).
const char* overlayVertex = R"(
layout(location = 0) in vec2 position;  // window pixels, origin top-left
layout(location = 1) in vec4 color;
uniform vec2 windowSize;
out vec4 tint;
void main() {
    gl_Position = vec4(position.x / windowSize.x * 2.0 - 1.0, 1.0 - position.y / windowSize.y * 2.0, 0.0, 1.0);
    tint = color;
}
)";

const char* overlayFragment = R"(
in vec4 tint;
out vec4 fragment;
void main() {
    fragment = tint;
}
)";

constexpr float pi = std::numbers::pi_v<float>;
constexpr engine::Color black{0, 0, 0, 1};
constexpr engine::Color hurtRed{0.75f, 0.02f, 0.02f, 1};
constexpr engine::Color arrowRed{1, 0.12f, 0.1f, 1};
constexpr engine::Color objectiveAmber{1, 0.78f, 0.24f, 0.95f};

engine::Color withAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }

// A rig whose object is inactive counts as no player, so callers have a single null case to
// handle.
kit::PlayerRig* playerRig(engine::App& app) {
    kit::PlayerRig* rig = app.world().findObjectOfType<kit::PlayerRig>();
    return rig && rig->gameObject().activeInHierarchy() ? rig : nullptr;
}

}  // namespace

const char* HudOverlay::vertexBody() { return overlayVertex; }
const char* HudOverlay::fragmentBody() { return overlayFragment; }

HudOverlay::HudOverlay()
    : program_(overlayVertex, overlayFragment) {
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    // Both attributes read straight out of Vertex: two floats of position, then four of colour
    // starting at r. A change to its fields has to be matched here and in the shader's inputs.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

HudOverlay::~HudOverlay() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &array_);
}

bool HudOverlay::scopeShown(engine::App& app) {
    kit::PlayerRig* rig = playerRig(app);
    if (!rig || !rig->aiming()) return false;
    kit::WeaponList* list = rig->weaponList.get();
    kit::Weapon* gun = list ? list->current() : nullptr;
    // Zoom alone is not enough: a zooming gun held in any slot but the sniper's shows no scope.
    return gun && gun->zoomFieldOfView > 0 && list->currentSlot() == kit::PlayerRig::sniperSlot;
}

void HudOverlay::draw(engine::App& app, const CanvasViewport& viewport, int windowWidth, int windowHeight, float seconds) {
    area_ = viewport.area();
    batch_.clear();
    // Both updates come before the shapes that read their results, and before the early return, so
    // flashes and arrows keep ageing on frames that draw nothing.
    watchHealth(app, seconds);
    takeShots(app, seconds);
    if (scopeShown(app)) scope();
    hurt();
    arrows(app);
    objectivePointer(app);
    if (batch_.empty()) return;
    glViewport(0, 0, windowWidth, windowHeight);
    // The overlay lies at one fixed depth, so the scene's depth must not hide it. With culling
    // off, the shapes need not agree on a winding.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("windowSize"), static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    glBindVertexArray(0);
}

void HudOverlay::watchHealth(engine::App& app, float seconds) {
    // Fading comes before the check for a new hit, so a fresh flash shows at full strength in its
    // first frame. Losing 20 points raises it to at least 0.95, and a weaker hit never lowers a
    // flash still glowing.
    flash_ = std::max(flash_ - flashFadePerSecond * seconds, 0.0f);
    kit::PlayerRig* rig = playerRig(app);
    const kit::PlayerHealth* health = rig ? rig->health.get() : nullptr;
    if (health != watched_) {
        // Another player (a new scene or run): nothing of the last one's hurt carries over.
        watched_ = health;
        flash_ = 0;
        // Minus one means no reading yet, so a new player's first hit points are not taken for a
        // loss.
        lastHitPoints_ = -1;
        hurtShare_ = 0;
    }
    if (!health) return;
    // A fall in hit points is a hit: the flash, stronger for a harder one.
    if (lastHitPoints_ >= 0 && health->hitPoints < lastHitPoints_)
        flash_ = std::min(1.0f, std::max(flash_, 0.45f + (lastHitPoints_ - health->hitPoints) / 40.0f));
    // Stored after the comparison, and after healing too, so the next loss is measured from the
    // latest value.
    lastHitPoints_ = health->hitPoints;
    // A maximum of zero or less would break the division, so 100 stands in for it. With 30 of 100
    // points left the share is 0.7.
    const float most = health->maxHitPoints > 0 ? health->maxHitPoints : 100;
    hurtShare_ = std::clamp(1.0f - health->hitPoints / most, 0.0f, 1.0f);
}

void HudOverlay::takeShots(engine::App& app, float seconds) {
    // Old arrows age before new ones are added, so a new arrow starts with its full time.
    for (Arrow& a : arrows_) a.left -= seconds;
    std::erase_if(arrows_, [](const Arrow& a) { return a.left <= 0; });
    const kit::VisualEvents& record = app.service<kit::VisualEvents>();
    // A count below what was already seen means the record has started afresh, so it is read from
    // its beginning.
    if (record.count() < seenEvents_) seenEvents_ = 0;
    kit::PlayerRig* rig = playerRig(app);
    const double now = app.clock().gameTime;
    // A scene with a damage overlay shows each hit through its indicators: one arrow a hit.
    const bool overlayShows = app.world().findObjectOfType<commando::UIDamage>() != nullptr;
    // Shots more than a quarter of a second old in game time are passed over, so a backlog does
    // not raise arrows for fire long past.
    for (const kit::VisualEvent& e : record.since(seenEvents_)) {
        if (!rig || overlayShows || e.kind != kit::VisualEvent::Kind::Shot || e.byPlayer || e.time < now - 0.25) continue;
        // An enemy's bullet that ends at the player came at the player.
        if (engine::distance(e.to, rig->transform().position()) < 2.0f) arrows_.push_back({e.at, arrowSeconds});
    }
    // Shots that were passed over count as seen too, so they raise no arrow later when a player
    // appears or the damage overlay goes.
    seenEvents_ = record.count();
    if (!rig) arrows_.clear();
}

void HudOverlay::scope() {
    const float cx = area_.x + area_.width / 2, cy = area_.y + area_.height / 2;
    const float r = area_.height * scopeRadius;
    // Dark outside the glass, with a soft dark edge inside it.
    ring(r, std::hypot(area_.width, area_.height), black, black);
    // Black goes from clear to solid over the outer tenth of the radius, meeting the dark ring
    // without a hard edge.
    ring(r * 0.9f, r, withAlpha(black, 0), black);
    // The two-pixel floor keeps the cross visible in a small area. At 900 pixels high the lines
    // are 3 wide and the posts 12.
    const float line = std::max(2.0f, area_.height / 300.0f);
    rect(cx - r, cy - line / 2, 2 * r, line, black);
    rect(cx - line / 2, cy - r, line, 2 * r, black);
    // Thick posts on the outer part of the cross.
    const float post = line * 4;
    // Posts run from the rim to 0.45 of the radius from the middle, on the left, the right and
    // below; the upper arm stays thin.
    rect(cx - r, cy - post / 2, r * 0.55f, post, black);
    rect(cx + r * 0.45f, cy - post / 2, r * 0.55f, post, black);
    rect(cx - post / 2, cy + r * 0.45f, post, r * 0.55f, black);
}

void HudOverlay::hurt() {
    const float r = area_.height * 0.35f;
    const float outer = std::hypot(area_.width, area_.height) / 2;
    // The rim stays as red as the player is hurt; a hit floods the view for a moment.
    const float rim = 0.55f * hurtShare_ * hurtShare_ + 0.6f * flash_;
    // Squaring the share keeps light wounds faint: half the points lost gives about 0.14, all of
    // them 0.55. A full flash adds 0.6, and the cap of 0.85 keeps the scene showing through.
    if (rim > 0.01f) ring(r, outer, withAlpha(hurtRed, 0), withAlpha(hurtRed, std::min(rim, 0.85f)));
    if (flash_ > 0.01f) rect(area_.x, area_.y, area_.width, area_.height, withAlpha(hurtRed, 0.28f * flash_));
}

void HudOverlay::arrows(engine::App& app) {
    kit::PlayerRig* rig = playerRig(app);
    if (rig) {
        const engine::Vector3 place = rig->transform().position();
        const engine::Quaternion facing = rig->transform().rotation();
        for (const Arrow& a : arrows_) {
            // The shot's origin is turned into the player's own frame on each drawing, so the
            // arrow swings round as the player turns. A shot from the right has bearing 90, is
            // passed on as -90 and points right on the screen.
            const engine::Vector3 local = facing.inverse() * (a.from - place);
            // Clockwise from ahead, as seen from above; a widget turns anticlockwise.
            const float bearing = std::atan2(local.x, local.z) * 180.0f / pi;
            // The arrow stays at full strength for the first third of its time, then fades evenly
            // to nothing.
            arrow(-bearing, std::min(1.0f, a.left / arrowSeconds * 1.5f));
        }
    }
    // The damage overlay's own indicators, where a scene has one.
    for (const commando::UIDamageIndicator* indicator : app.world().findObjectsOfType<commando::UIDamageIndicator>()) {
        const kit::SpriteWidget* sprite = indicator->sprite.get();
        if (!indicator->gameObject().activeInHierarchy() || !sprite || sprite->alpha() <= 0) continue;
        // The indicator's angle already runs anticlockwise, as arrow() takes it, so its sign is
        // not turned.
        arrow(indicator->rotationOffset, sprite->alpha());
    }
}

void HudOverlay::arrow(float degrees, float alpha) {
    const float turn = degrees * pi / 180.0f;
    const engine::Vector2 centre{area_.x + area_.width / 2, area_.y + area_.height / 2};
    // Pointing outwards from the middle: up at 0, to the left at 90.
    const engine::Vector2 out{-std::sin(turn), -std::cos(turn)};
    const engine::Vector2 side{-out.y, out.x};
    // Sizes follow the area's height: at 1000 pixels the arrow reaches from 220 to 310 pixels from
    // the middle and is 64 wide at its base.
    const float s = area_.height;
    // Longer than wide, so that it reads as pointing outwards at any turn.
    const engine::Vector2 tip = centre + out * (s * 0.31f);
    const engine::Vector2 base = centre + out * (s * 0.22f);
    const engine::Color c = withAlpha(arrowRed, 0.9f * alpha);
    triangle(tip, base + side * (s * 0.032f), base - side * (s * 0.032f), c);
}

void HudOverlay::objectivePointer(engine::App& app) {
    const commando::ObjectiveGuide* guide = app.world().findObjectOfType<commando::ObjectiveGuide>();
    const engine::Image* marker = guide ? guide->screenMarker.get() : nullptr;
    if (!marker || !marker->isActiveAndEnabled()) return;
    // Off screen the triangle points from the marker at the edge the way to the place; on screen it
    // stands over the marker pointing down at it.
    const float scale = area_.width / 1280.0f;
    const engine::Vector2 middle = marker->rect.centre();
    // The marker's rectangle is scaled from a canvas 1280 units wide, by the same factor on both
    // axes. In an area 1920 pixels wide the factor is 1.5, so x 640 lies 960 pixels from the left
    // edge.
    const engine::Vector2 at{area_.x + middle.x * scale, area_.y + middle.y * scale};
    const float turn = (guide->offScreen ? guide->pointing : 180.0f) * pi / 180.0f;
    const engine::Vector2 out{-std::sin(turn), -std::cos(turn)};
    const engine::Vector2 side{-out.y, out.x};
    const float size = std::max(marker->rect.width, marker->rect.height) * scale;
    // On screen the direction is straight down, so stepping back 1.6 sizes puts the base above the
    // marker and the tip stops 0.8 sizes over its middle. Off screen the triangle reaches from 0.7
    // to 1.5 sizes out from it.
    const engine::Vector2 base = guide->offScreen ? at + out * (size * 0.7f) : at - out * (size * 1.6f);
    const engine::Vector2 tip = base + out * (size * 0.8f);
    triangle(tip, base + side * (size * 0.55f), base - side * (size * 0.55f), objectiveAmber);
}

// Builds the band from 48 four-cornered pieces of two triangles each. The inner and outer corners
// carry their own colours and the GPU blends between them, which makes the soft edges of the scope
// and the hurt rim.
void HudOverlay::ring(float inner, float outer, engine::Color inside, engine::Color outside) {
    const float cx = area_.x + area_.width / 2, cy = area_.y + area_.height / 2;
    constexpr int segments = 48;
    for (int i = 0; i < segments; ++i) {
        // A piece's end angle is worked out just as the next one's start, so neighbours meet
        // exactly and leave no gap.
        const float a0 = 2 * pi * static_cast<float>(i) / segments, a1 = 2 * pi * static_cast<float>(i + 1) / segments;
        const Vertex p0{cx + inner * std::cos(a0), cy + inner * std::sin(a0), inside.r, inside.g, inside.b, inside.a};
        const Vertex p1{cx + inner * std::cos(a1), cy + inner * std::sin(a1), inside.r, inside.g, inside.b, inside.a};
        const Vertex q0{cx + outer * std::cos(a0), cy + outer * std::sin(a0), outside.r, outside.g, outside.b, outside.a};
        const Vertex q1{cx + outer * std::cos(a1), cy + outer * std::sin(a1), outside.r, outside.g, outside.b, outside.a};
        batch_.insert(batch_.end(), {p0, q0, q1, p0, q1, p1});
    }
}

void HudOverlay::rect(float x, float y, float w, float h, engine::Color c) {
    // The two halves share one diagonal without overlapping, so a see-through colour is laid down
    // once, with no darker seam.
    triangle({x, y}, {x + w, y}, {x + w, y + h}, c);
    triangle({x, y}, {x + w, y + h}, {x, y + h}, c);
}

void HudOverlay::triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color color) {
    batch_.push_back({a.x, a.y, color.r, color.g, color.b, color.a});
    batch_.push_back({b.x, b.y, color.r, color.g, color.b, color.a});
    batch_.push_back({c.x, c.y, color.r, color.g, color.b, color.a});
}

}  // namespace commando::window
