#include "kit/shooter/visual_events.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/run_services.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "kit/shooter/ally_health.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/hit_location.h"
#include "kit/shooter/player_health.h"

namespace kit {

void VisualEvents::add(VisualEvent event) {
    event.time = engine::Time::timePrecise();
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
    const std::uint64_t oldestKept = count_ > capacity ? count_ - capacity : 0;
    std::vector<VisualEvent> out;
    for (std::uint64_t n = std::max(first, oldestKept); n < count_; ++n) out.push_back(kept_[n % capacity]);
    return out;
}

VisualEvents& VisualEvents::current() { return engine::RunServices::current().get<VisualEvents>(); }

namespace {

bool names(const std::string& text, std::initializer_list<std::string_view> words) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

}  // namespace

ImpactSurface impactSurfaceOf(const engine::GameObject& hit, engine::Vector3 normal) {
    if (hit.getComponent<HitLocation>() || hit.getComponentInParent<EnemyCharacter>() ||
        hit.getComponentInParent<AllyHealth>() || hit.getComponentInParent<PlayerHealth>())
        return ImpactSurface::Blood;
    // What the surface is made of, by its material's name or else its object's.
    std::string made = hit.name();
    for (const engine::GameObject* o = &hit; o; o = o->parent())
        if (const auto* visual = o->getComponent<engine::MeshRenderer>(); visual && visual->material) {
            made = visual->material->name + " " + hit.name();
            break;
        }
    if (names(made, {"metal", "steel", "iron", "stone", "rock", "concrete", "train", "tower", "satellite", "wreck"}))
        return ImpactSurface::Sparks;
    if (names(made, {"ground", "terrain", "sand", "earth", "dirt", "grass", "wood", "plank", "hut", "tent", "crate",
                     "tree", "leaves", "bush", "sandbag"}) ||
        normal.y > 0.7f)
        return ImpactSurface::Dust;
    return ImpactSurface::Sparks;
}

}  // namespace kit
