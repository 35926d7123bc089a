#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/current_run.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
}  // namespace

World::World() : scenes_(*this) {
    scenes_.active_ = std::make_unique<Scene>(*this, "", -1);
    scenes_.survivors_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

World::~World() {
    // Free children before parents' lists go away; no hooks run at shutdown.
    for (auto& object : objects_) object->markDestroyed();
    for (auto& object : objects_)
        for (auto& c : object->components_) c->markDestroyed();
    objects_.clear();
    if (currentWorld == this) currentWorld = nullptr;
}

World& World::current() { return currentOf(currentWorld, "World::current()"); }
void World::setCurrent(World* world) { currentWorld = world; }

GameObject& World::createObject(std::string name, GameObject* parent) {
    return createObjectIn(building_ ? *building_ : scenes_.active(), std::move(name), parent);
}

GameObject& World::createObjectIn(Scene& scene, std::string name, GameObject* parent) {
    if (parent && !parent->alive()) {
        logError("Cannot create " + name + " under the destroyed object " + parent->name() + "; made a root");
        parent = nullptr;
    }
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    object.serial_ = nextObjectSerial_++;
    object.scene_ = parent ? parent->scene_ : &scene;
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    } else {
        object.scene_->roots_.push_back(&object);
    }
    // A child of an object that is going away goes with it.
    if (parent && parent->destroyRequested_) object.destroyRequested_ = true;
    if (building_ != object.scene_) object.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (object.activeInHierarchy_) object.activations_ = 1;
    return object;
}

void World::destroy(GameObject& object) {
    if (object.destroyAsked_ || !object.alive()) return;
    object.destroyAsked_ = true;
    // Going with an ancestor already; it goes on its own if it is taken out of that one first.
    if (object.destroyRequested_) return;
    pendingDestroy_.push_back(&object);
    std::vector<GameObject*> subtree;
    collectDestroyed(object, subtree);
    for (GameObject* o : subtree) o->destroyRequested_ = true;
}

void World::destroy(Component& component) {
    if (component.retiring_) return;  // going away already
    if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), &component) ==
        pendingComponentDestroy_.end())
        pendingComponentDestroy_.push_back(&component);
}

void World::keepAcrossLoads(GameObject& object) {
    if (object.parent_) {
        logError("Only root objects can be kept across loads: " + object.name());
        return;
    }
    if (object.scene_ == &scenes_.survivors()) return;
    std::erase(object.scene_->roots_, &object);
    std::vector<GameObject*> subtree;
    collectDestroyed(object, subtree);
    for (GameObject* o : subtree) o->scene_ = &scenes_.survivors();
    scenes_.survivors().roots_.push_back(&object);
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& object : objects_)
        if (object->activeInHierarchy_ && object->tag_ == tag) return object.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (auto& object : objects_)
        if (object->activeInHierarchy_ && object->tag_ == tag) found.push_back(object.get());
    return found;
}

GameObject* World::find(std::string_view name) const {
    for (auto& object : objects_)
        if (object->activeInHierarchy_ && object->name_ == name) return object.get();
    return nullptr;
}

void World::createComponent(Component& c) {
    c.created_ = true;
    c.guard("onCreated", [&] { c.onCreated(); });
    // Each pass lists only the components whose class declares its hook.
    if (c.hasHook(Component::UpdateHook)) updates_.push_back(&c);
    if (c.hasHook(Component::LateUpdateHook)) lateUpdates_.push_back(&c);
    if (c.hasHook(Component::GuiHook)) guis_.push_back(&c);
    if (c.hasHook(Component::PhysicsHook)) physicsSteps_.push_back(&c);
    pendingStart_.push_back(&c);
    if (c.enabled_ && c.object_->activeInHierarchy_ && c.alive()) enableComponent(c);
}

void World::enableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    c.guard("onEnabled", [&] { c.onEnabled(); });
}

void World::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.guard("onDisabled", [&] { c.onDisabled(); });
}

void World::startPending() {
    if (pendingStart_.empty()) return;
    // Started hooks may create components; those start in the next frame.
    std::vector<Component*> waiting;
    waiting.swap(pendingStart_);
    for (Component* c : waiting) {
        if (!c->alive() || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->guard("onStarted", [&] { c->onStarted(); });
    }
}

template <class Call>
void World::runList(std::vector<Component*>& list, std::string_view what, Call call) {
    // Components added during the pass wait for the next one.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // enabledCalled_ holds exactly while the component is enabled on a live object that is active in
        // the hierarchy; reading it alone keeps the pass on the component's own cache line.
        if (!c->started_ || !c->enabledCalled_) continue;
        c->guard(what, [&] { call(*c); });
    }
}

void World::runUpdates() {
    runList(updates_, "update", [](Component& c) { c.update(); });
}
void World::runLateUpdates() {
    runList(lateUpdates_, "lateUpdate", [](Component& c) { c.lateUpdate(); });
}
void World::runGui() {
    runList(guis_, "onGui", [](Component& c) { c.onGui(); });
}
void World::runPhysicsHooks() {
    runList(physicsSteps_, "physicsStep", [](Component& c) { c.physicsStep(); });
}

void World::applicationPaused(bool paused) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& object = *objects_[i];
        if (!object.activeInHierarchy_) continue;
        for (std::size_t k = 0; k < object.components_.size(); ++k) {
            Component& c = *object.components_[k];
            if (c.created_ && c.enabled_) c.guard("onApplicationPause", [&] { c.onApplicationPause(paused); });
        }
    }
}

void World::collectDestroyed(GameObject& object, std::vector<GameObject*>& into) {
    into.push_back(&object);
    for (GameObject* c : object.children_) collectDestroyed(*c, into);
}

void World::tearDown(GameObject& object) {
    if (object.tornDown_) return;
    // From here on it cannot be kept: taken out of its parent by a hook, it goes on its own.
    object.tornDown_ = true;
    object.destroyAsked_ = true;
    // Disabled hooks first (as for a deactivation), then destroyed hooks, children after parents.
    if (object.activeInHierarchy_) {
        object.activeInHierarchy_ = false;
        object.deactivateComponents();
    }
    // The hooks may add components and children: walk by index, so those are torn down as well.
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        if (Component& c = *object.components_[i]; c.alive() && !c.retiring_) retire(c);
    // A hook may also move a child away or reorder the children: after such a change the walk starts
    // over (the children torn down already return at once), so no sibling is skipped.
    for (std::size_t i = 0; i < object.children_.size();) {
        GameObject* child = object.children_[i];
        tearDown(*child);
        i = i < object.children_.size() && object.children_[i] == child ? i + 1 : 0;
    }
}

void World::retire(Component& c) {
    disableComponent(c);
    // What the disabled hook started ends here too; from now on the component takes nothing new.
    c.stopAllSequences();
    c.cancelInvokes();
    c.retiring_ = true;
    if (c.created_) c.guard("onDestroyed", [&] { c.onDestroyed(); });
}

void World::flushDestroys() {
    // The hooks run here may ask for more destroys of either kind: go on until none is left, so
    // nothing stays queued for a component or object that has been freed.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        destroyPendingComponents();
        destroyPendingObjects();
    }
    if (needsPrune_) prune();
}

void World::destroyPendingComponents() {
    std::vector<Component*> components;
    components.swap(pendingComponentDestroy_);
    for (Component* c : components) {
        // One already retired goes with its object's teardown.
        if (!c->alive() || c->retiring_) continue;
        retire(*c);
        c->markDestroyed();
        lostComponents_.push_back(c->object_);
        needsPrune_ = true;
    }
}

void World::destroyPendingObjects() {
    std::vector<GameObject*> roots;
    roots.swap(pendingDestroy_);
    for (GameObject* root : roots) {
        if (!root->alive()) continue;
        tearDown(*root);
        // A hook may have moved an object into the subtree behind the walk: that one is torn down too.
        std::vector<GameObject*> subtree;
        for (;;) {
            subtree.clear();
            collectDestroyed(*root, subtree);
            auto missed = std::find_if(subtree.begin(), subtree.end(), [](GameObject* o) { return !o->tornDown_; });
            if (missed == subtree.end()) break;
            tearDown(**missed);
        }
        auto& siblings = root->parent_ ? root->parent_->children_ : root->scene_->roots_;
        std::erase(siblings, root);
        for (GameObject* o : subtree) {
            o->markDestroyed();
            for (auto& c : o->components_) c->markDestroyed();
            destroyedObjects_.push_back(o);
        }
        needsPrune_ = true;
    }
}

void World::prune() {
    needsPrune_ = false;
    auto gone = [](Component* c) { return !c->alive(); };
    std::erase_if(pendingStart_, gone);
    std::erase_if(updates_, gone);
    std::erase_if(lateUpdates_, gone);
    std::erase_if(guis_, gone);
    std::erase_if(physicsSteps_, gone);
    // Only the objects that lost something are visited; the list of all objects is only compacted.
    for (GameObject* object : lostComponents_)
        if (object->alive())
            std::erase_if(object->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    lostComponents_.clear();
    if (destroyedObjects_.empty()) return;
    // Found by creation order, all before any is freed; then freed, and the empty places closed up.
    std::vector<std::size_t> places;
    places.reserve(destroyedObjects_.size());
    for (GameObject* o : destroyedObjects_) {
        auto at = std::lower_bound(objects_.begin(), objects_.end(), o->serial_,
                                   [](const std::unique_ptr<GameObject>& x, std::uint64_t serial) { return x->serial_ < serial; });
        if (at != objects_.end() && at->get() == o) places.push_back(static_cast<std::size_t>(at - objects_.begin()));
    }
    destroyedObjects_.clear();
    for (std::size_t place : places) objects_[place].reset();
    std::erase(objects_, nullptr);
}

void World::buildScene(Scene& scene, const SceneBuilder& build) {
    building_ = &scene;
    try {
        build(scene);
    } catch (const std::exception& e) {
        logError("Building scene " + scene.name() + " failed: " + e.what());
    }
    building_ = nullptr;
    // Now the scene's components are created and enabled, root by root.
    std::vector<GameObject*> roots = scene.roots_;
    for (GameObject* root : roots) root->updateActiveInHierarchy(true);
}

void World::unloadScene(Scene& scene) {
    // The scene manager already made the next scene the active one, so objects created by the hooks
    // run here land there. A dying object made a root by a hook is still in this scene: go on until
    // nothing is left in it. The roots are taken out of the scene's list at once, which spares each
    // destroy a search of that list.
    while (!scene.roots_.empty()) {
        std::vector<GameObject*> roots;
        roots.swap(scene.roots_);
        for (GameObject* root : roots) {
            if (root->destroyRequested_)
                pendingDestroy_.push_back(root);
            else
                destroy(*root);
        }
        flushDestroys();
    }
}

GameObject* findWithTag(std::string_view tag) { return World::current().findWithTag(tag); }
void destroy(GameObject& object) { World::current().destroy(object); }
void destroy(Component& component) { World::current().destroy(component); }
void dontDestroyOnLoad(GameObject& object) { World::current().keepAcrossLoads(object); }

}  // namespace engine
