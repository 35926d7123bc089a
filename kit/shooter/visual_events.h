#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Collider;
class GameObject;
}

namespace kit {

// What a bullet meets, by the look of its impact: sparks off metal and stone, dust off the ground,
// wood and leaves, blood off a body.
enum class ImpactSurface { Sparks, Dust, Blood };

// One thing worth a flash on screen: a shot (from the muzzle to where it hit or its range ended), a
// bullet's impact, or a grenade's explosion.
struct VisualEvent {
    enum class Kind { Shot, Impact, Explosion };
    Kind kind = Kind::Shot;
    engine::Vector3 at;      // shot: the muzzle; impact and explosion: where it happened
    engine::Vector3 to;      // shot: where the bullet ended
    engine::Vector3 normal;  // impact: out of the surface that was hit
    ImpactSurface surface = ImpactSurface::Dust;
    float size = 0;          // shot: the gun's weight (its damage per shot); explosion: its radius
    bool byPlayer = false;   // a shot of the player's gun (its flash shows at the gun in view)
    double time = 0;         // game time it happened
};

// The recent visual events of the run, for a front end to draw: the kit appends, the window reads
// what came since it last looked. Only the last `capacity` are kept, so a headless run pays a few
// copies per shot and nothing grows.
class VisualEvents {
public:
    static constexpr std::size_t capacity = 64;

    void shot(engine::Vector3 muzzle, engine::Vector3 end, float weight, bool byPlayer);
    void impact(engine::Vector3 point, engine::Vector3 normal, ImpactSurface surface);
    void explosion(engine::Vector3 centre, float radius);
    void add(VisualEvent event);

    // Events added so far in the run (also those no longer kept).
    std::uint64_t count() const { return count_; }
    // The kept events numbered from `first` on (the first event of the run is number 0), oldest first.
    std::vector<VisualEvent> since(std::uint64_t first) const;

    // The running app's record.
    static VisualEvents& current();

private:
    std::array<VisualEvent, capacity> kept_{};
    std::uint64_t count_ = 0;
};

// The look of an impact on what a ray hit, by the collider's surface: flesh bleeds; wood, earth and
// plants throw dust; metal and stone spark. A collider that does not say bleeds when it belongs to
// a character (a hit location, an enemy, an ally, the player), throws dust when it faces up (a
// floor) and sparks otherwise.
ImpactSurface impactSurfaceOf(const engine::Collider& hit, engine::Vector3 normal);

// The effect template whose copy shows an impact of that look: "Hit Sparks", "Dust Impact" or
// "Blood Impact".
std::string_view impactEffectTemplate(ImpactSurface surface);

// Puts a copy of the named effect template (an object with a particle system that goes when it is
// done) at point, facing along normal, where particle systems throw their particles, and plays its
// particle system if it does not play by itself. None
// when the run has no such template (a test's own small scene), which is no fault.
engine::GameObject* playEffect(std::string_view templateName, engine::Vector3 point, engine::Vector3 normal);

}  // namespace kit
