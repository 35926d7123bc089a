/*
 * Records recent shots, impacts and explosions in a fixed ring, and chooses and spawns impact
 * effects. The typed calls fill in a VisualEvent and hand it to add, which stamps and stores it; a
 * reader gives since the count it saw last and gets what came later. Apart from the ring, a
 * collider is turned into a look, the look into a template name, and playEffect puts a copy of
 * that template in the scene.
 */
#include "kit/shooter/visual_events.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/run_services.h"
#include "engine/core/template.h"
#include "engine/core/template_library.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "kit/shooter/ally_health.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/hit_location.h"
#include "kit/shooter/player_health.h"

namespace kit {

void VisualEvents::add(VisualEvent event) {
    event.time = engine::Time::timePrecise();
    // Event number n sits at n % capacity, so number 64 overwrites number 0.
    kept_[count_ % capacity] = event;
    ++count_;
}

void VisualEvents::shot(engine::Vector3 muzzle, engine::Vector3 end, float weight, bool byPlayer) {
    VisualEvent e;
    e.kind = VisualEvent::Kind::Shot;
    e.at = muzzle;
    e.to = end;
    e.size = weight;
    e.byPlayer = byPlayer;
    add(e);
}

void VisualEvents::impact(engine::Vector3 point, engine::Vector3 normal, ImpactSurface surface) {
    VisualEvent e;
    e.kind = VisualEvent::Kind::Impact;
    e.at = point;
    e.normal = normal;
    e.surface = surface;
    add(e);
}

void VisualEvents::explosion(engine::Vector3 centre, float radius) {
    VisualEvent e;
    e.kind = VisualEvent::Kind::Explosion;
    e.at = centre;
    e.size = radius;
    add(e);
}

std::vector<VisualEvent> VisualEvents::since(std::uint64_t first) const {
    // After 70 events the oldest one kept is 70 - 64 = 6, so since(0) returns numbers 6 to 69. A
    // first at or past count_ gives an empty list.
    const std::uint64_t oldestKept = count_ > capacity ? count_ - capacity : 0;
    std::vector<VisualEvent> out;
    for (std::uint64_t n = std::max(first, oldestKept); n < count_; ++n) out.push_back(kept_[n % capacity]);
    return out;
}

VisualEvents& VisualEvents::current() { return engine::RunServices::current().get<VisualEvents>(); }

ImpactSurface impactSurfaceOf(const engine::Collider& hit, engine::Vector3 normal) {
    switch (hit.surface) {
        case engine::Surface::Flesh: return ImpactSurface::Blood;
        case engine::Surface::Metal:
        case engine::Surface::Stone: return ImpactSurface::Sparks;
        case engine::Surface::Wood:
        case engine::Surface::Earth:
        case engine::Surface::Plant: return ImpactSurface::Dust;
        case engine::Surface::Default: break;
    }
    // The body test comes before the slope test, so a hit on top of a character still bleeds.
    const engine::GameObject& o = hit.gameObject();
    if (o.getComponent<HitLocation>() || o.getComponentInParent<EnemyCharacter>() || o.getComponentInParent<AllyHealth>() ||
        o.getComponentInParent<PlayerHealth>())
        return ImpactSurface::Blood;
    // For a unit normal, 0.7 means a surface tilted up to about 45 degrees counts as a floor.
    return normal.y > 0.7f ? ImpactSurface::Dust : ImpactSurface::Sparks;
}

std::string_view impactEffectTemplate(ImpactSurface surface) {
    switch (surface) {
        case ImpactSurface::Sparks: return "Hit Sparks";
        case ImpactSurface::Dust: return "Dust Impact";
        case ImpactSurface::Blood: return "Blood Impact";
    }
    return "Hit Sparks";
}

engine::GameObject* playEffect(std::string_view templateName, engine::Vector3 point, engine::Vector3 normal) {
    const engine::Template* effect = engine::TemplateLibrary::current().find(templateName);
    if (!effect) return nullptr;
    // A normal of almost no length gives no direction to face, so the effect faces up instead.
    const engine::Vector3 out = normal.sqrMagnitude() > 1e-8f ? normal.normalized() : engine::Vector3::up();
    // The up hint must not run parallel to the facing: on a level floor out is (0, 1, 0), so
    // forward takes its place.
    const engine::Vector3 up = std::abs(out.y) < 0.99f ? engine::Vector3::up() : engine::Vector3::forward();
    engine::GameObject* copy = engine::instantiate(*effect, point, engine::Quaternion::lookRotation(out, up));
    // A template that also serves as a standing effect (a unit's hit sparks, played at each hit)
    // does not play on its own.
    if (auto* particles = copy ? copy->getComponent<engine::ParticleSystem>() : nullptr; particles && !particles->isPlaying())
        particles->play();
    return copy;
}

}  // namespace kit
