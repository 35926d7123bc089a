/*
 * Turns a collider's own fields and its object's transform into the world shape that physics
 * tests, and registers or withdraws the collider as it is switched on and off. Unless forced,
 * PhysicsWorld::refresh first asks stillPlaced(), and only after a change takes a new placement()
 * and builds its shape(). A field that affects the shape therefore has to be both copied in
 * describeShape and compared in sameShape, or edits to it go unnoticed until something else moves
 * the collider.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics_world.h"

namespace engine {

ColliderPlacement Collider::placement() const {
    const Transform& t = transform();
    ColliderPlacement p;
    p.position = t.position();
    p.rotation = t.rotation();
    p.scale = t.lossyScale();
    p.stamp = t.placementStamp();
    p.center = center;
    describeShape(p);
    return p;
}

bool Collider::stillPlaced() const {
    // Read for every collider every step: the stamp tells an unmoved transform without working out
    // its world placement.
    return transform().placementStamp() == placed_.stamp && center == placed_.center && sameShape(placed_);
}

Shape ColliderPlacement::shape() const {
    Vector3 s = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    // The offset uses the signed scale, so a mirrored object mirrors its collider's centre, while
    // the extents use absolute values and never turn negative.
    Vector3 worldCenter = position + rotation * scaled(scale, center);
    switch (kind) {
        case Shape::Kind::Box: return Shape::box(worldCenter, rotation, scaled(s, size) * 0.5f);
        // A sphere stays round under uneven scale: radius 0.5 at scale (1, 3, 2) becomes 1.5.
        case Shape::Kind::Sphere: return Shape::sphere(worldCenter, radius * std::max({s.x, s.y, s.z}));
        case Shape::Kind::Capsule: break;
    }
    // The length scales with the capsule's own axis, the radius with the larger of the other two.
    Vector3 axis = Vector3::up();
    float lengthScale = s.y, radiusScale = std::max(s.x, s.z);
    if (direction == 0) {
        axis = Vector3::right();
        lengthScale = s.x;
        radiusScale = std::max(s.y, s.z);
    } else if (direction == 2) {
        axis = Vector3::forward();
        lengthScale = s.z;
        radiusScale = std::max(s.x, s.y);
    }
    float r = std::abs(radius) * radiusScale;
    // Half the distance between the centres of the round ends: height 2 and radius 0.5 at scale 1
    // give 1 - 0.5 = 0.5. A height under twice the radius gives 0, leaving a sphere of radius r.
    float half = std::max(0.0f, std::abs(height) * lengthScale * 0.5f - r);
    return Shape::capsule(worldCenter, rotation * axis * half, r);
}

std::string_view surfaceName(Surface surface) {
    switch (surface) {
        case Surface::Default: return "Default";
        case Surface::Metal: return "Metal";
        case Surface::Stone: return "Stone";
        case Surface::Wood: return "Wood";
        case Surface::Earth: return "Earth";
        case Surface::Plant: return "Plant";
        case Surface::Flesh: return "Flesh";
    }
    return "?";
}

// Searches by surfaceName, so both directions agree; a new surface must join this list as well as
// that switch.
std::optional<Surface> surfaceNamed(std::string_view name) {
    for (Surface surface : {Surface::Default, Surface::Metal, Surface::Stone, Surface::Wood, Surface::Earth, Surface::Plant, Surface::Flesh})
        if (surfaceName(surface) == name) return surface;
    return std::nullopt;
}

void Collider::listFields(FieldList& fields) {
    fields.add("isTrigger", isTrigger);
    fields.add("center", center);
    fields.addCustom(
        "surface", [this] { return std::string(surfaceName(surface)); },
        [this](std::string_view text) {
            // Unknown text leaves the surface as it was and returns false.
            std::optional<Surface> named = surfaceNamed(text);
            if (named) surface = *named;
            return named.has_value();
        });
}

void Collider::onEnabled() { PhysicsWorld::current().add(*this); }

void Collider::onDisabled() {
    // Leaves the world it joined, which need not be the current one; physics_ is null once that
    // world is destroyed.
    if (physics_) physics_->remove(*this);
}

void BoxCollider::listFields(FieldList& fields) {
    Collider::listFields(fields);
    fields.add("size", size);
}

void BoxCollider::describeShape(ColliderPlacement& p) const {
    p.kind = Shape::Kind::Box;
    p.size = size;
}

bool BoxCollider::sameShape(const ColliderPlacement& p) const { return size == p.size; }

void SphereCollider::listFields(FieldList& fields) {
    Collider::listFields(fields);
    fields.add("radius", radius);
}

void SphereCollider::describeShape(ColliderPlacement& p) const {
    p.kind = Shape::Kind::Sphere;
    p.radius = radius;
}

// Exact comparison works because the placement holds an unmodified copy.
bool SphereCollider::sameShape(const ColliderPlacement& p) const { return radius == p.radius; }

void CapsuleCollider::listFields(FieldList& fields) {
    Collider::listFields(fields);
    fields.add("radius", radius);
    fields.add("height", height);
    fields.add("direction", direction);
}

void CapsuleCollider::describeShape(ColliderPlacement& p) const {
    p.kind = Shape::Kind::Capsule;
    p.radius = radius;
    p.height = height;
    p.direction = direction;
}

bool CapsuleCollider::sameShape(const ColliderPlacement& p) const {
    return radius == p.radius && height == p.height && direction == p.direction;
}

}  // namespace engine
