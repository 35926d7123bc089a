#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/core/current_run.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// How far the leaves of colliders on bodies reach beyond their boxes.
constexpr float movingMargin = 0.5f;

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

// Whether two entries may interact: their boxes overlap (touching counts), they belong to different
// bodies (so not both static), and one is a trigger or dynamic.
template <class Entry>
bool mayMeet(const Entry& x, const Entry& y) {
    if (x.max.x < y.min.x || x.min.x > y.max.x) return false;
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
    for (Collider* c : colliders_)
        if (c) {
            c->physics_ = nullptr;
            c->body_ = nullptr;
            c->leaf_ = BoundsTree::none;
        }
    for (Rigidbody* b : bodies_)
        if (b) b->physics_ = nullptr;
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
    c.slot_ = entries_.size();
    entries_.push_back(Entry{});
    entries_.back().collider = &c;
    entries_.back().waiting = true;
    waiting_.push_back(c.slot_);
    c.order_ = colliders_.size();
    colliders_.push_back(&c);
    ++colliderCount_;
    refresh(c, true);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.physics_ != this) return;
    colliders_[c.order_] = nullptr;
    Entry& e = entries_[c.slot_];
    e.collider = nullptr;
    if (c.leaf_ != BoundsTree::none) {
        treeOf(e).remove(c.leaf_);
        if (!e.moving) ++staticVersion_;
    }
    c.leaf_ = BoundsTree::none;
    --colliderCount_;
    needsCompact_ = true;
    std::vector<Pair> ended;
    if (c.paired_) {
        auto involves = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
        for (const Pair& p : triggerPairs_)
            if (involves(p)) ended.push_back(p);
        std::erase_if(triggerPairs_, involves);
        std::erase_if(touching_, involves);
        c.paired_ = false;
    }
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
    body.order_ = bodies_.size();
    bodies_.push_back(&body);
    ++bodyCount_;
    reattach(body.gameObject());
}

void PhysicsWorld::remove(Rigidbody& body) {
    if (body.physics_ != this) return;
    bodies_[body.order_] = nullptr;
    --bodyCount_;
    needsCompact_ = true;
    body.physics_ = nullptr;
    // Its colliders (on its object and below) fall back to a body further up, or become static; their
    // pairs settle next step.
    reattach(body.gameObject());
}

void PhysicsWorld::placeWaiting() {
    if (waiting_.empty()) return;
    for (const bool moving : {false, true}) {
        waitingBoxes_.clear();
        waitingColliders_.clear();
        for (std::size_t slot : waiting_) {
            Entry& e = entries_[slot];
            // A body enabled since it was added may have moved it to the other tree.
            if (!e.collider || !e.waiting || (e.collider->body_ != nullptr) != moving) continue;
            e.moving = moving;
            waitingBoxes_.push_back({e.min, e.max, static_cast<std::uint32_t>(slot)});
            waitingColliders_.push_back(e.collider);
        }
        if (waitingBoxes_.empty()) continue;
        BoundsTree& tree = moving ? movingTree_ : staticTree_;
        tree.insertAll(waitingBoxes_, moving ? movingMargin : 0.0f, placedLeaves_);
        for (std::size_t i = 0; i < waitingColliders_.size(); ++i) {
            waitingColliders_[i]->leaf_ = placedLeaves_[i];
            waitingColliders_[i]->nearbyAt_ = 0;
        }
        if (!moving) ++staticVersion_;
    }
    for (std::size_t slot : waiting_) entries_[slot].waiting = false;
    waiting_.clear();
}

void PhysicsWorld::compact() {
    placeWaiting();
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase(colliders_, nullptr);
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->order_ = i;
    std::erase(bodies_, nullptr);
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->order_ = i;
    std::erase_if(entries_, [](const Entry& e) { return e.collider == nullptr; });
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].collider->slot_ = i;
        treeOf(entries_[i]).setItem(entries_[i].collider->leaf_, static_cast<std::uint32_t>(i));
    }
    ++staticVersion_;
}

Rigidbody* PhysicsWorld::findBody(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* body = componentCast<Rigidbody>(component.get()); body && body->physics_ == this) return body;
    return nullptr;
}

void PhysicsWorld::reattach(GameObject& object) {
    for (const auto& component : object.components())
        if (auto* c = componentCast<Collider>(component.get()); c && c->physics_ == this) c->body_ = findBody(*c);
    for (GameObject* child : object.children()) reattach(*child);
}

// Helpers.

PhysicsWorld::Pair PhysicsWorld::makePair(Collider& x, Collider& y) {
    if (x.serial_ < y.serial_) return {x.serial_, y.serial_, &x, &y};
    return {y.serial_, x.serial_, &y, &x};
}

void PhysicsWorld::refresh(Collider& c, bool force) {
    Entry& e = entries_[c.slot_];
    const bool rebuilt = force || !c.stillPlaced();
    if (rebuilt) {
        c.placed_ = c.placement();
        e.shape = c.placed_.shape();
        Bounds b = e.shape.bounds();
        e.min = b.min();
        e.max = b.max();
    }
    // A collider that gained or lost its body changes trees.
    const bool moving = c.body_ != nullptr;
    e.body = c.body_;
    e.trigger = c.isTrigger;
    e.dynamic = c.body_ && !c.body_->isKinematic;
    if (e.waiting) {  // placeWaiting gives it its leaf
        e.moving = moving;
        return;
    }
    if (c.leaf_ != BoundsTree::none && moving != e.moving) {
        treeOf(e).remove(c.leaf_);
        if (!e.moving) ++staticVersion_;
        c.leaf_ = BoundsTree::none;
    }
    e.moving = moving;
    // A collider on a body keeps its leaf while it stays within a margin of where it was put.
    const float margin = moving ? movingMargin : 0.0f;
    if (c.leaf_ == BoundsTree::none) {
        c.leaf_ = treeOf(e).insert(e.min, e.max, margin, static_cast<std::uint32_t>(c.slot_));
        c.nearbyAt_ = 0;
        if (!moving) ++staticVersion_;
    } else if (rebuilt && treeOf(e).update(c.leaf_, e.min, e.max, margin)) {
        c.nearbyAt_ = 0;
        if (!moving) ++staticVersion_;
    }
}

// The step.

void PhysicsWorld::refreshMoved() {
    Transform::takeMoved(moved_);
    for (Transform* t : moved_)
        if (t) refreshBelow(t->gameObject());
    moved_.clear();
}

void PhysicsWorld::refreshBelow(GameObject& object) {
    for (const auto& component : object.components())
        if (auto* c = componentCast<Collider>(component.get()); c && c->physics_ == this) refresh(*c);
    for (GameObject* child : object.children()) refreshBelow(*child);
}

void PhysicsWorld::step(float dt) {
    compact();  // places the colliders added since the last look first
    integrate(dt);
    // Every step looks at every collider, so that changes of their own fields count from this step.
    Transform::takeMoved(moved_);
    moved_.clear();
    for (Collider* c : colliders_) refresh(*c);
    findCandidates();
    resolveSolids();
    findTriggerOverlaps();
    collectEvents();
    dispatchEvents();
}

void PhysicsWorld::integrate(float dt) {
    for (Rigidbody* body : bodies_) {
        if (!body) continue;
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

void PhysicsWorld::findCandidates() {
    // Static colliders never meet each other, so only the moving ones look for what their boxes
    // overlap.
    candidates_.clear();
    moving_.clear();
    for (Collider* c : colliders_)
        if (c && c->body_) moving_.push_back(&entries_[c->slot_]);
    for (Entry* p : moving_) {
        Collider& c = *p->collider;
        const std::uint64_t serial = c.serial_;
        // The static neighbours of its enlarged box hold while neither it nor the static tree changes.
        if (c.nearbyAt_ != staticVersion_) {
            c.nearby_.clear();
            staticTree_.query(movingTree_.leafMin(c.leaf_), movingTree_.leafMax(c.leaf_),
                              [&](std::uint32_t slot) { c.nearby_.push_back(slot); });
            c.nearbyAt_ = staticVersion_;
        }
        for (std::uint32_t slot : c.nearby_) {
            Entry* other = &entries_[slot];
            if (!mayMeet(*other, *p)) continue;
            if (other->collider->serial_ < serial)
                candidates_.emplace_back(other, p);
            else
                candidates_.emplace_back(p, other);
        }
        // Of two moving entries, only a trigger or a dynamic one can make a pair: such an entry looks
        // for the others, and of two such the first registered does.
        if (!p->trigger && !p->dynamic) continue;
        movingTree_.query(p->min, p->max, [&](std::uint32_t slot) {
            Entry* other = &entries_[slot];
            if (other == p || ((other->trigger || other->dynamic) && other->collider->serial_ < serial)) return;
            if (!mayMeet(*p, *other)) return;
            if (other->collider->serial_ < serial)
                candidates_.emplace_back(other, p);
            else
                candidates_.emplace_back(p, other);
        });
    }
    // In registration order, so that every run settles the same way.
    std::sort(candidates_.begin(), candidates_.end(), [](const auto& x, const auto& y) {
        return x.first->collider->serial_ != y.first->collider->serial_
                   ? x.first->collider->serial_ < y.first->collider->serial_
                   : x.second->collider->serial_ < y.second->collider->serial_;
    });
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
        if (body && body->push_ != Vector3::zero()) {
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

    // Mark who is in a pair now, so that removing a collider in none skips searching the pairs.
    for (const std::vector<Pair>* pairs : {&newTriggerPairs_, &touching_})  // the last step's
        for (const Pair& p : *pairs) p.a->paired_ = p.b->paired_ = false;
    touching_.clear();
    for (const Touch& t : touches_) touching_.push_back(t.pair);
    for (const std::vector<Pair>* pairs : {&triggerPairs_, &touching_})
        for (const Pair& p : *pairs) p.a->paired_ = p.b->paired_ = true;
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
    placeWaiting();
    refreshMoved();
    std::uint64_t bestSerial = 0;
    auto test = [&](std::uint32_t slot, float& reach) {
        const Entry& e = entries_[slot];
        Collider* c = e.collider;
        if (c->isTrigger && triggers == TriggerHits::Ignore) return;
        if (!inLayerMask(c->gameObject().layer(), layerMask)) return;
        if (!rayMeetsBox(e.min, e.max, origin, unit, best)) return;
        float distance = 0;
        Vector3 normal;
        if (!engine::raycast(e.shape, origin, unit, best, distance, normal)) return;
        // Of two hits at the same distance the first registered collider wins.
        if (found && (distance > best || (distance == best && c->serial_ > bestSerial))) return;
        found = true;
        best = distance;
        bestSerial = c->serial_;
        reach = best;
        hit = RaycastHit{origin + unit * distance, normal, distance, c};
    };
    staticTree_.raycast(origin, unit, maxDistance, test);
    movingTree_.raycast(origin, unit, best, test);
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
