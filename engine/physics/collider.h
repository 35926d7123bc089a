#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/bounds.h"
#include "engine/physics/shape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// What a collider's surface is made of, for what a hit on it looks and sounds like. Default leaves it
// to the one who hits: a body bleeds, a floor throws dust, anything else sparks.
enum class Surface { Default, Metal, Stone, Wood, Earth, Plant, Flesh };

std::string_view surfaceName(Surface surface);
// The surface of that name ("Metal", "Wood", ...); none for any other text.
std::optional<Surface> surfaceNamed(std::string_view name);

// What a collider's world shape is made from: its object's world placement and its own fields. The
// physics keeps a collider's shape while this stays the same.
struct ColliderPlacement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Vector3 center;
    Vector3 size;       // box
    float radius = 0;   // sphere, capsule
    float height = 0;   // capsule
    int direction = 1;  // capsule
    Shape::Kind kind = Shape::Kind::Box;
    std::uint64_t stamp = 0;  // the transform's placement stamp it was made at

    Shape shape() const;
};

// A solid or a trigger volume on its object, placed and scaled with the object's transform. It takes
// part in physics while it is enabled and its object is active in the hierarchy; switching it off,
// deactivating or destroying its object takes it out (and ends its trigger overlaps at once).
class Collider : public Component {
public:
    // A trigger volume reports overlaps instead of stopping other colliders.
    bool isTrigger = false;
    // The middle of the shape, in the object's local space.
    Vector3 center{};
    // What it is made of (scene data: "surface": "Wood").
    Surface surface = Surface::Default;

    // The body that moves this collider: the nearest enabled Rigidbody on this object or a parent, as
    // found when the collider or a body was last enabled or disabled. None for a static collider, and
    // while the collider is switched off.
    Rigidbody* attachedBody() const { return body_; }
    // The world box around the shape where the transform puts it now.
    Bounds bounds() const { return placedShape().bounds(); }
    // The shape where the transform puts it now.
    Shape placedShape() const { return placement().shape(); }

    void listFields(FieldList& fields) override;
    void onEnabled() final;
    void onDisabled() final;

protected:
    Collider() = default;
    // Fills in the kind of shape and the fields of this kind.
    virtual void describeShape(ColliderPlacement& placement) const = 0;
    // Whether the fields of this kind still read as in placement.
    virtual bool sameShape(const ColliderPlacement& placement) const = 0;

private:
    friend class PhysicsWorld;
    ColliderPlacement placement() const;
    // Whether placement() would still give placed_; checked every step for every collider, so it
    // compares in place rather than building a new placement.
    bool stillPlaced() const;

    // Physics bookkeeping, valid while registered.
    PhysicsWorld* physics_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::uint64_t serial_ = 0;  // registration order: pairs and events follow it
    std::size_t slot_ = 0;      // this collider's entry in the physics world's sweep, with its shape
    std::size_t order_ = 0;     // its place in the physics world's registration list
    int leaf_ = -1;             // its box in the physics world's trees
    // On a body: the static colliders' slots whose boxes meet this one's enlarged box, found at the
    // physics world's static version nearbyAt_ (0: to be found again).
    std::vector<std::uint32_t> nearby_;
    std::uint64_t nearbyAt_ = 0;
    bool paired_ = false;       // in a trigger overlap or a touch as of the last step
    ColliderPlacement placed_;  // what that shape was made from
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vector3 size = Vector3::one();

    void listFields(FieldList& fields) override;

protected:
    void describeShape(ColliderPlacement& placement) const override;
    bool sameShape(const ColliderPlacement& placement) const override;
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

    void listFields(FieldList& fields) override;

protected:
    void describeShape(ColliderPlacement& placement) const override;
    bool sameShape(const ColliderPlacement& placement) const override;
};

// A cylinder with round ends along one local axis. height is the whole length, ends included.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z (anything else reads as y)

    void listFields(FieldList& fields) override;

protected:
    void describeShape(ColliderPlacement& placement) const override;
    bool sameShape(const ColliderPlacement& placement) const override;
};

// One side's view of the first touch of two solid colliders, given to onContact of the components of
// both objects.
struct Contact {
    Collider* thisCollider = nullptr;  // the collider of the object receiving the call
    Collider* other = nullptr;         // the collider it touched
    Vector3 point;                     // where they touch, in world space
    Vector3 normal;                    // unit, out of the other collider towards this one
    Vector3 relativeVelocity;          // the other's velocity minus this one's, at the moment of impact
};

}  // namespace engine
