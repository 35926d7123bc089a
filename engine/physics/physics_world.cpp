#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/current_run.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Whether the ray meets the box within [0, maxDistance] (an origin inside the box counts).
bool rayMeetsBox(Vector3 lo, Vector3 hi, Vector3 origin, Vector3 direction, float maxDistance) {
    float enter = 0, leave = maxDistance;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-8f) {
            if (o[i] < l[i] || o[i] > h[i]) return false;
            continue;
        }
        float t1 = (l[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    return true;
}

// Whether two sweep entries whose x ranges overlap may interact: their boxes overlap, they belong to
// different bodies (so not both static), and one is a trigger or dynamic.
template <class Entry>
bool mayMeet(const Entry& x, const Entry& y) {
    if (x.max.y < y.min.y || x.min.y > y.max.y || x.max.z < y.min.z || x.min.z > y.max.z) return false;
    if (x.body == y.body) return false;
    return x.trigger || y.trigger || x.dynamic || y.dynamic;
}

}  // namespace

bool inLayerMask(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

PhysicsWorld::~PhysicsWorld() {
    // The world goes after us without running hooks; leave nothing pointing here.
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody* b : bodies_) b->physics_ = nullptr;
}

namespace {
PhysicsWorld* currentPhysics = nullptr;
}  // namespace

PhysicsWorld& PhysicsWorld::current() { return currentOf(currentPhysics, "PhysicsWorld::current()"); }
void PhysicsWorld::setCurrent(PhysicsWorld* physics) { currentPhysics = physics; }

// Registration.

void PhysicsWorld::add(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.serial_ = nextSerial_++;
    c.body_ = findBody(c);
    c.slot_ = alongX_.size();
    alongX_.push_back(Entry{});
    alongX_.back().collider = &c;
    colliders_.push_back(&c);
    refresh(c, true);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.physics_ != this) return;
    std::erase(colliders_, &c);
    alongX_.erase(alongX_.begin() + static_cast<std::ptrdiff_t>(c.slot_));
    for (std::size_t i = c.slot_; i < alongX_.size(); ++i) alongX_[i].collider->slot_ = i;
    auto involves = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
    std::vector<Pair> ended;
    for (const Pair& p : triggerPairs_)
        if (involves(p)) ended.push_back(p);
    std::erase_if(triggerPairs_, involves);
    std::erase_if(touching_, involves);
    c.physics_ = nullptr;
    c.body_ = nullptr;
    if (delivering_ > 0)
        exitsCaused_.insert(exitsCaused_.end(), ended.begin(), ended.end());
    else
        for (const Pair& p : ended) tellTrigger(p, Event::Kind::Exit);
}

void PhysicsWorld::add(Rigidbody& body) {
    if (body.physics_) return;
    body.physics_ = this;
    body.push_ = {};
    body.lastPosition_ = body.position();
    bodies_.push_back(&body);
    reattach(body.gameObject());
}

void PhysicsWorld::remove(Rigidbody& body) {
    if (body.physics_ != this) return;
    std::erase(bodies_, &body);
    body.physics_ = nullptr;
    // Its colliders fall back to a body further up, or become static; their pairs settle next step.
    for (Collider* c : colliders_)
        if (c->body_ == &body) c->body_ = findBody(*c);
}

Rigidbody* PhysicsWorld::findBody(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->physics_ == this) return body;
    return nullptr;
}

void PhysicsWorld::reattach(GameObject& object) {
    for (const auto& component : object.components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->physics_ == this) c->body_ = findBody(*c);
    for (GameObject* child : object.children()) reattach(*child);
}

// Helpers.

PhysicsWorld::Pair PhysicsWorld::makePair(Collider& x, Collider& y) {
    if (x.serial_ < y.serial_) return {x.serial_, y.serial_, &x, &y};
    return {y.serial_, x.serial_, &y, &x};
}

void PhysicsWorld::refresh(Collider& c, bool force) {
    Entry& e = alongX_[c.slot_];
    if (force || !c.stillPlaced()) {
        c.placed_ = c.placement();
        e.shape = c.placed_.shape();
        Bounds b = e.shape.bounds();
        e.min = b.min();
        e.max = b.max();
    }
    e.body = c.body_;
    e.trigger = c.isTrigger;
    e.dynamic = c.body_ && !c.body_->isKinematic;
}

// The step.

void PhysicsWorld::step(float dt) {
    integrate(dt);
    for (Collider* c : colliders_) refresh(*c);
    sortAlongX();
    findCandidates();
    resolveSolids();
    findTriggerOverlaps();
    collectEvents();
    dispatchEvents();
}

void PhysicsWorld::integrate(float dt) {
    for (Rigidbody* body : bodies_) {
        Transform& t = body->transform();
        Vector3 position = t.position();
        if (body->isKinematic) {
            body->velocity = dt > 0 ? (position - body->lastPosition_) / dt : Vector3::zero();
        } else {
            Vector3 acceleration = body->acceleration_ + (body->useGravity ? gravity : Vector3::zero());
            Vector3 v = (body->velocity + acceleration * dt) * std::max(0.0f, 1.0f - std::max(0.0f, body->drag) * dt);
            body->velocity = body->keepFree(v);
            if (body->velocity != Vector3::zero()) {
                position += body->velocity * dt;
                t.setPosition(position);
            }
        }
        body->acceleration_ = {};
        body->lastPosition_ = position;
    }
}

void PhysicsWorld::sortAlongX() {
    // Insertion sort: from one step to the next the order barely changes.
    for (std::size_t i = 1; i < alongX_.size(); ++i) {
        if (!(alongX_[i - 1].min.x > alongX_[i].min.x)) continue;
        Entry e = alongX_[i];
        std::size_t j = i;
        for (; j > 0 && alongX_[j - 1].min.x > e.min.x; --j) {
            alongX_[j] = alongX_[j - 1];
            alongX_[j].collider->slot_ = j;
        }
        alongX_[j] = e;
        e.collider->slot_ = j;
    }
}

void PhysicsWorld::findCandidates() {
    // Sweep along x. Static colliders never meet each other, so a static one is only compared with the
    // moving ones whose x range it shares, and a moving one with every collider whose x range it shares.
    candidates_.clear();
    activeStatic_.clear();
    activeMoving_.clear();
    moving_.clear();
    for (Entry& p : alongX_) {
        float x = p.min.x;
        auto sweep = [&](std::vector<Entry*>& active) {
            for (std::size_t i = 0; i < active.size();) {
                Entry* other = active[i];
                if (other->max.x < x) {  // ended before p starts: meets nothing further on
                    active[i] = active.back();
                    active.pop_back();
                    continue;
                }
                if (mayMeet(*other, p)) candidates_.emplace_back(other, &p);
                ++i;
            }
        };
        if (p.body) {
            sweep(activeStatic_);
            sweep(activeMoving_);
            activeMoving_.push_back(&p);
            moving_.push_back(&p);
        } else {
            sweep(activeMoving_);
            activeStatic_.push_back(&p);
        }
    }
}

void PhysicsWorld::resolveSolids() {
    // A few passes, each with the shapes where the last one left them, so a stack settles in one step
    // instead of sinking into itself.
    touches_.clear();
    constexpr int passes = 4;
    for (int pass = 0; pass < passes; ++pass) {
        bool pushed = false, deep = false;
        for (auto [a, b] : candidates_) {
            if (a->trigger || b->trigger) continue;
            Penetration p;
            if (!penetrate(a->shape, b->shape, p)) continue;
            Rigidbody* bodyA = a->body;
            Rigidbody* bodyB = b->body;
            Vector3 va = bodyA ? bodyA->velocity : Vector3::zero(), vb = bodyB ? bodyB->velocity : Vector3::zero();

            Touch touch{makePair(*a->collider, *b->collider), p.point, p.normal, vb - va};
            if (touch.pair.a != a->collider) {
                touch.normal = -touch.normal;
                touch.relativeVelocity = -touch.relativeVelocity;
            }
            touches_.push_back(touch);

            float wa = bodyA ? bodyA->inverseMass() : 0, wb = bodyB ? bodyB->inverseMass() : 0;
            float total = wa + wb;
            if (total <= 0) continue;
            // Push apart by what earlier pushes of this pass have not already done along the normal,
            // shared by inverse mass, so a body on two adjacent ground boxes rises once, not twice.
            Vector3 pushA = bodyA ? bodyA->push_ : Vector3::zero(), pushB = bodyB ? bodyB->push_ : Vector3::zero();
            float depth = p.depth - dot(pushB - pushA, p.normal);
            if (depth > 0) {
                if (wa > 0) bodyA->push_ -= bodyA->keepFree(p.normal * (depth * wa / total));
                if (wb > 0) bodyB->push_ += bodyB->keepFree(p.normal * (depth * wb / total));
                pushed = true;
                deep = deep || depth > 1e-4f;
            }
            // Stop the approach along the normal (no bounce).
            float approach = dot(vb - va, p.normal);
            if (approach < 0) {
                float impulse = -approach / total;
                if (wa > 0) bodyA->velocity = bodyA->keepFree(bodyA->velocity - p.normal * (impulse * wa));
                if (wb > 0) bodyB->velocity = bodyB->keepFree(bodyB->velocity + p.normal * (impulse * wb));
            }
        }
        if (pushed) applyPushes();
        if (!deep) break;  // what is left is rounding
    }
    // A pair seen in several passes touches once; its first sighting has the impact velocity.
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.pair < y.pair; });
    auto samePair = [](const Touch& x, const Touch& y) { return !(x.pair < y.pair) && !(y.pair < x.pair); };
    touches_.erase(std::unique(touches_.begin(), touches_.end(), samePair), touches_.end());
}

void PhysicsWorld::applyPushes() {
    // Move the pushed bodies and their shapes, so later tests see where they end up.
    for (Entry* e : moving_)
        if (e->body->push_ != Vector3::zero()) {
            Vector3 push = e->body->push_;
            // The shape moves with its body; the body's new placement rebuilds it next step.
            e->shape.center += push;
            e->min += push;
            e->max += push;
        }
    for (Rigidbody* body : bodies_)
        if (body->push_ != Vector3::zero()) {
            Transform& t = body->transform();
            t.setPosition(t.position() + body->push_);
            body->lastPosition_ += body->push_;
            body->push_ = {};
        }
}

void PhysicsWorld::findTriggerOverlaps() {
    newTriggerPairs_.clear();
    for (auto [a, b] : candidates_)
        if ((a->trigger || b->trigger) && overlap(a->shape, b->shape))
            newTriggerPairs_.push_back(makePair(*a->collider, *b->collider));
    std::sort(newTriggerPairs_.begin(), newTriggerPairs_.end());
}

void PhysicsWorld::collectEvents() {
    events_.clear();
    auto had = [](const std::vector<Pair>& pairs, const Pair& p) {
        return std::binary_search(pairs.begin(), pairs.end(), p);
    };
    for (const Pair& p : triggerPairs_)
        if (!had(newTriggerPairs_, p)) events_.push_back({Event::Kind::Exit, {p, {}, {}, {}}});
    for (const Pair& p : newTriggerPairs_) {
        if (!had(triggerPairs_, p)) events_.push_back({Event::Kind::Enter, {p, {}, {}, {}}});
        events_.push_back({Event::Kind::Stay, {p, {}, {}, {}}});
    }
    triggerPairs_.swap(newTriggerPairs_);

    for (const Touch& t : touches_)
        if (!had(touching_, t.pair)) events_.push_back({Event::Kind::Contact, t});
    touching_.clear();
    for (const Touch& t : touches_) touching_.push_back(t.pair);
}

void PhysicsWorld::dispatchEvents() {
    // Hooks may switch colliders off, which ends their pairs at once: an enter, stay or contact whose
    // pair has ended by the time its turn comes is dropped.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];
        if (e.kind == Event::Kind::Contact)
            tellContact(e.touch);
        else
            tellTrigger(e.touch.pair, e.kind);
    }
}

template <class Hook>
void PhysicsWorld::deliver(GameObject& to, Hook hook) {
    ++delivering_;
    world_.dispatch(to, hook);
    --delivering_;
    if (delivering_ > 0) return;
    // Exits caused by the hook, in the order they were caused; those their own hooks cause follow.
    while (!exitsCaused_.empty()) {
        std::vector<Pair> caused;
        caused.swap(exitsCaused_);
        ++delivering_;
        for (const Pair& p : caused) tellTrigger(p, Event::Kind::Exit);
        --delivering_;
    }
}

void PhysicsWorld::tellTrigger(const Pair& pair, Event::Kind kind) {
    auto current = [&] {
        return kind == Event::Kind::Exit || std::binary_search(triggerPairs_.begin(), triggerPairs_.end(), pair);
    };
    auto tell = [&](Collider& to, Collider& other) {
        if (!current()) return;
        deliver(to.gameObject(), [&](Component& c) {
            switch (kind) {
                case Event::Kind::Enter: c.onTriggerEnter(other); break;
                case Event::Kind::Stay: c.onTriggerStay(other); break;
                case Event::Kind::Exit: c.onTriggerExit(other); break;
                case Event::Kind::Contact: break;
            }
        });
    };
    tell(*pair.a, *pair.b);
    tell(*pair.b, *pair.a);
}

void PhysicsWorld::tellContact(const Touch& touch) {
    Collider& a = *touch.pair.a;
    Collider& b = *touch.pair.b;
    auto current = [&] { return std::binary_search(touching_.begin(), touching_.end(), touch.pair); };
    if (current()) {
        Contact forA{&a, &b, touch.point, -touch.normal, touch.relativeVelocity};
        deliver(a.gameObject(), [&](Component& c) { c.onContact(forA); });
    }
    if (current()) {
        Contact forB{&b, &a, touch.point, touch.normal, -touch.relativeVelocity};
        deliver(b.gameObject(), [&](Component& c) { c.onContact(forB); });
    }
}

// Ray casts.

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                           TriggerHits triggers) {
    Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !(maxDistance > 0)) return false;
    bool found = false;
    float best = maxDistance;
    for (Collider* c : colliders_) {
        if (c->isTrigger && triggers == TriggerHits::Ignore) continue;
        if (!inLayerMask(c->gameObject().layer(), layerMask)) continue;
        refresh(*c);
        const Entry& e = alongX_[c->slot_];
        if (!rayMeetsBox(e.min, e.max, origin, unit, best)) continue;
        float distance = 0;
        Vector3 normal;
        if (!engine::raycast(e.shape, origin, unit, best, distance, normal)) continue;
        if (found && distance >= best) continue;
        found = true;
        best = distance;
        hit = RaycastHit{origin + unit * distance, normal, distance, c};
    }
    return found;
}

bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      TriggerHits triggers) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      TriggerHits triggers) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

}  // namespace engine
