#include "engine/core/transform.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace engine {

namespace {
// Every change takes the next stamp, so a later change anywhere in a chain gives the chain a larger
// greatest stamp than any seen before it.
std::uint64_t lastStamp = 0;
}  // namespace

void Transform::touch() { stamp_ = ++lastStamp; }
std::uint64_t Transform::latestStamp() { return lastStamp; }

std::uint64_t Transform::placementStamp() const {
    std::uint64_t greatest = stamp_;
    for (const Transform* p = parent(); p; p = p->parent()) greatest = std::max(greatest, p->stamp_);
    return greatest;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? scaled(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::transformPoint(Vector3 local) const { return position() + rotation() * scaled(lossyScale(), local); }

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 unrotated = rotation().inverse() * (world - position());
    auto safe = [](float v, float d) { return d != 0 ? v / d : 0.0f; };
    return {safe(unrotated.x, s.x), safe(unrotated.y, s.y), safe(unrotated.z, s.z)};
}

void Transform::setPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    touch();
}

void Transform::setRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation_ = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
    touch();
}

void Transform::lookAt(Vector3 worldTarget) {
    Vector3 direction = worldTarget - position();
    if (direction.sqrMagnitude() > 1e-12f) setRotation(Quaternion::lookRotation(direction));
}

}  // namespace engine
