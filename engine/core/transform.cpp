#include "engine/core/transform.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace engine {

namespace {
// Every change takes the next stamp, so a later change anywhere in a chain gives the chain a larger
// greatest stamp than any seen before it.
std::uint64_t lastStamp = 0;
// The transforms changed since the last takeMoved: bookkeeping of live transforms only, true to
// what exists at any time, so it needs no reset between app runs.
std::vector<Transform*> movedTransforms;
}  // namespace

Transform::~Transform() {
    if (listedAt_ != unlisted) movedTransforms[listedAt_] = nullptr;
}

void Transform::touch() {
    stamp_ = ++lastStamp;
    if (listedAt_ == unlisted) {
        listedAt_ = movedTransforms.size();
        movedTransforms.push_back(this);
    }
}

void Transform::takeMoved(std::vector<Transform*>& moved) {
    moved.clear();
    moved.swap(movedTransforms);
    for (Transform* t : moved)
        if (t) t->listedAt_ = unlisted;
}

std::uint64_t Transform::placementStamp() const {
    std::uint64_t greatest = stamp_;
    for (const Transform* p = parent(); p; p = p->parent()) greatest = std::max(greatest, p->stamp_);
    return greatest;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

std::uint64_t Transform::refresh() const {
    const Transform* p = parent();
    const std::uint64_t stamp = p ? std::max(p->refresh(), stamp_) : stamp_;
    if (placedKnown_ && stamp == placedStamp_) return stamp;
    if (p) {
        const WorldPlacement& up = p->placed_;
        placed_.position = up.position + up.rotation * scaled(up.scale, localPosition_);
        placed_.rotation = (up.rotation * localRotation_).normalized();
        placed_.scale = scaled(up.scale, localScale_);
    } else {
        placed_ = {localPosition_, localRotation_, localScale_};
    }
    placedStamp_ = stamp;
    placedKnown_ = true;
    return stamp;
}

Vector3 Transform::transformPoint(Vector3 local) const {
    const WorldPlacement& w = placed();
    return w.position + w.rotation * scaled(w.scale, local);
}

Vector3 Transform::inverseTransformPoint(Vector3 worldPoint) const {
    const WorldPlacement& w = placed();
    Vector3 s = w.scale;
    Vector3 unrotated = w.rotation.inverse() * (worldPoint - w.position);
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
