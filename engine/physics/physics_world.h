#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/bounds_tree.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class GameObject;
class Transform;
class World;

// What a ray cast found. The collider stays valid until the end of the frame.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // unit, out of the surface that was hit
    float distance = 0;
    Collider* collider = nullptr;

    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedBody() : nullptr; }
};

// Whether ray casts stop at trigger volumes.
enum class TriggerHits { Ignore, Collide };

// Whether an object on layer (0 to 31) is in layerMask, bit 1 << layer. Other layers never are.
bool inLayerMask(int layer, int layerMask);

// The physics of one app run: the enabled colliders and bodies of the loaded scenes.
//
// Each step (App calls it after every component's physicsStep hook):
//  1. bodies move: dynamic ones by gravity, forces and drag; kinematic ones were moved by game code;
//  2. dynamic bodies are pushed out of the solid colliders they run into (static, kinematic, or
//     other dynamic bodies, shared by mass), losing their velocity into the surface;
//  3. trigger overlaps are found and reported: onTriggerExit for pairs that stopped overlapping, then
//     per overlapping pair onTriggerEnter (first step only) and onTriggerStay (every step, the
//     entering one included);
//  4. onContact for solid pairs that touch this step and did not touch in the last one.
// Every event goes to the components of both colliders' objects, the lower registration first.
//
// Which pairs count: the two colliders must belong to different bodies, so at least one side needs
// an enabled Rigidbody (a static trigger zone sees the player because the player rig has a kinematic
// body). Trigger pairs need one trigger, and trigger against trigger reports too. Solid pairs need a
// dynamic (non-kinematic) body on one side.
//
// Switching a collider off, deactivating or destroying its object ends its overlaps at once with
// onTriggerExit to both sides; it touches nothing from then on. When that happens inside an event
// hook (a zone switching its own collider off in its stay hook), the exits are delivered right
// after that hook returns, never inside it.
//
// Events go to every created component of the two objects, also those that are disabled or not yet
// started: a disabled zone still hears its trigger and can switch itself back on.
class PhysicsWorld {
public:
    static constexpr int allLayers = -1;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(float dt);

    // The nearest surface along the ray within maxDistance among the enabled colliders whose object's
    // layer is in layerMask; trigger volumes only when asked. Rays starting inside a collider do not
    // hit that collider. Colliders are taken where their transforms are now; a change of a collider's
    // own shape fields (centre, size, radius, height, direction) counts from the next step, or from
    // the next change of its transform's placement (or a parent's), whichever comes first.
    bool raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 TriggerHits triggers = TriggerHits::Ignore);

    Vector3 gravity{0, -9.81f, 0};

    int colliderCount() const { return colliderCount_; }
    int bodyCount() const { return bodyCount_; }

    // The running app's physics. Outside a run (no App is current) it throws NoCurrentRun:
    // there is no stand-in to fall back on.
    static PhysicsWorld& current();
    static void setCurrent(PhysicsWorld* physics);

    // Bookkeeping called by colliders and bodies as they are enabled and disabled.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);

private:
    // A registered collider as the step sees it: first what the pair search reads (its world box and
    // what decides its pairs), then its placed shape.
    struct Entry {
        Vector3 min, max;
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        bool moving = false;  // its leaf is in the tree of colliders on bodies
        bool waiting = false;  // added since the trees were last brought up to date: no leaf yet
        Shape shape;
    };
    // Two colliders, a registered before b.
    struct Pair {
        std::uint64_t first = 0, second = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        friend bool operator<(const Pair& x, const Pair& y) {
            return x.first != y.first ? x.first < y.first : x.second < y.second;
        }
    };
    // A solid pair touching this step: normal from a towards b, relative velocity b's minus a's.
    struct Touch {
        Pair pair;
        Vector3 point, normal, relativeVelocity;
    };
    struct Event {
        enum class Kind { Exit, Enter, Stay, Contact } kind;
        Touch touch;
    };

    static Pair makePair(Collider& x, Collider& y);
    // Rebuilds the collider's shape when its placement changed (or when forced), and its entry.
    void refresh(Collider& c, bool force = false);
    // Refreshes the colliders on and below the transforms moved since the last look.
    void refreshMoved();
    void refreshBelow(GameObject& object);
    // Gives the colliders added since the last step or ray cast their leaves, all together: a
    // scene's colliders come in at once, and building a tree over them in one pass costs far less
    // than putting them in one by one.
    void placeWaiting();
    // Drops the places of removed colliders and bodies from the lists.
    void compact();
    BoundsTree& treeOf(const Entry& e) { return e.moving ? movingTree_ : staticTree_; }
    Rigidbody* findBody(const Collider& c) const;
    void reattach(GameObject& object);

    void integrate(float dt);
    void findCandidates();
    void resolveSolids();
    void applyPushes();
    void findTriggerOverlaps();
    void collectEvents();
    void dispatchEvents();
    void tellTrigger(const Pair& pair, Event::Kind kind);
    // Runs an event hook on every component of the object, then the exits it caused.
    template <class Hook>
    void deliver(GameObject& to, Hook hook);
    void tellContact(const Touch& touch);

    World& world_;
    // In registration order: the per-step placement checks go through the colliders in about the
    // order they sit in memory. Removing one leaves an empty place (nullptr) until the next step
    // compacts the lists, so that taking out many colliders costs each one a constant time.
    std::vector<Collider*> colliders_;
    // One entry per collider (Collider::slot_); an entry without a collider is an empty place.
    std::vector<Entry> entries_;
    // The entries' boxes (each leaf holds the entry's slot), for pair searches and ray casts: the
    // static colliders' and those on bodies apart, so that a static scene's tree stays as it is.
    BoundsTree staticTree_, movingTree_;
    // Changes whenever the static tree or the slots change, which makes the moving entries look
    // for their static neighbours again.
    std::uint64_t staticVersion_ = 1;
    std::vector<std::size_t> waiting_;  // slots of entries without a leaf yet, in registration order
    std::vector<BoundsTree::ItemBox> waitingBoxes_;  // placeWaiting's work lists, kept for their memory
    std::vector<Collider*> waitingColliders_;
    std::vector<int> placedLeaves_;
    std::vector<Rigidbody*> bodies_;  // Rigidbody::order_; empty places as for colliders
    int colliderCount_ = 0, bodyCount_ = 0;
    bool needsCompact_ = false;
    std::uint64_t nextSerial_ = 1;
    std::vector<Transform*> moved_;  // from Transform::takeMoved, kept for its memory

    // Per-step work lists, kept to reuse their memory; entry pointers hold within one step.
    std::vector<Entry*> moving_;  // entries of colliders on bodies, this step
    std::vector<std::pair<Entry*, Entry*>> candidates_;
    std::vector<Pair> triggerPairs_, newTriggerPairs_;  // sorted
    std::vector<Pair> touching_;                        // sorted
    std::vector<Touch> touches_;  // sorted once the solids are resolved
    std::vector<Event> events_;
    int delivering_ = 0;               // event hooks on the stack
    std::vector<Pair> exitsCaused_;    // pairs ended by those hooks, told once they return
};

// Ray casts for game code, against the running app's physics.
class Physics {
public:
    static constexpr int allLayers = PhysicsWorld::allLayers;
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    static bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = infinity,
                        int layerMask = allLayers, TriggerHits triggers = TriggerHits::Ignore);
    static bool raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                        TriggerHits triggers = TriggerHits::Ignore);
};

}  // namespace engine
