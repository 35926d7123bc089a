#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;

// Where an object stands: local placement relative to its parent, and the world placement
// derived through the parent chain. The world placement is kept once worked out, for as long as
// the placement stamp says nothing in the chain changed.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(Quaternion r) {
        localRotation_ = r.normalized();
        touch();
    }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        touch();
    }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }

    Vector3 position() const { return placed().position; }
    Quaternion rotation() const { return placed().rotation; }
    Vector3 lossyScale() const { return placed().scale; }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vector3 world);
    void setRotation(Quaternion world);
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    void translate(Vector3 worldOffset) { setPosition(position() + worldOffset); }
    void rotate(Vector3 degrees) { setLocalRotation(localRotation_ * Quaternion::euler(degrees)); }
    void lookAt(Vector3 worldTarget);

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    // Changes with every change of this placement or of any ancestor's (or of the parent itself):
    // equal stamps mean the world placement is unchanged, without working it out.
    std::uint64_t placementStamp() const;
    // Marks this placement as changed.
    void touch();
    // Hands over (into moved, which it clears first) the transforms changed since the last call, each
    // once; a transform freed since leaves nullptr. What changed below them moved with them.
    static void takeMoved(std::vector<Transform*>& moved);

private:
    struct WorldPlacement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
    };
    // The world placement, up to date.
    const WorldPlacement& placed() const {
        if (!placedKnown_ || placementStamp() != placedStamp_) refresh();
        return placed_;
    }
    // Works out again, from the root down, the world placements in the chain whose stamps changed;
    // returns this one's placement stamp.
    std::uint64_t refresh() const;

    GameObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
    std::uint64_t stamp_ = 0;
    mutable WorldPlacement placed_;
    mutable std::uint64_t placedStamp_ = 0;
    mutable bool placedKnown_ = false;
    static constexpr std::size_t unlisted = static_cast<std::size_t>(-1);
    std::size_t listedAt_ = unlisted;  // its place in the list of moved transforms
};

}  // namespace engine
