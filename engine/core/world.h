#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

// Owns every scene object of one app run and drives their components' hooks.
//
// What a hook may do to the world it is called from (every hook, message, event, timer and sequence
// step; the teardown and unload hooks too):
// - create objects and components, activate and deactivate objects, enable and disable components,
//   re-parent and reorder objects, ask for destroys: the walk that called the hook takes the change
//   in (what it has not reached yet follows the new state; nothing is skipped or visited twice);
// - destroy takes effect at the end of the frame; an object taken out of a parent that is to be
//   destroyed, before that parent's teardown began, stays (unless destroy was asked for it itself);
//   once an object's teardown began it goes, wherever a hook moves it;
// - destroys asked for by destroyed hooks are carried out in the same end of frame; a destroy of a
//   component already being destroyed is dropped;
// - a component being destroyed may not start a sequence or set a timer: refused, as misuse
//   (contract.h).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    SceneManager& scenes() { return scenes_; }
    const SceneManager& scenes() const { return scenes_; }

    // A new object in the active scene (or the scene being built), as a root or a child of parent.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& createObjectIn(Scene& scene, std::string name, GameObject* parent = nullptr);
    // Destroys at the end of the frame (with its children); a second request changes nothing.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Keeps a root object (and its children) across scene loads.
    void keepAcrossLoads(GameObject& object);

    // Search.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* find(std::string_view name) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& object : objects_) {
            if (!includeInactive && !object->activeInHierarchy()) continue;
            if (T* found = object->getComponent<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (auto& object : objects_) {
            if (!includeInactive && !object->activeInHierarchy()) continue;
            for (T* c : object->getComponents<T>()) found.push_back(c);
        }
        return found;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Frame steps.
    void startPending();
    void runUpdates();
    void runLateUpdates();
    void runGui();
    void runPhysicsHooks();
    void flushDestroys();
    void applicationPaused(bool paused);

    // Calls hook on every created component of object, guarded (used for physics events). Components
    // that are disabled or not yet started receive it too; a hook may add components (they are
    // called as well) or destroy them (they are skipped).
    template <class Hook>
    void dispatch(GameObject& object, Hook hook) {
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component* c = object.components()[i].get();
            if (c->created_ && c->alive()) c->guard("event", [&] { hook(*c); });
        }
    }

    // The running app's world. Outside a run (no App is current) it throws NoCurrentRun:
    // there is no stand-in to fall back on.
    static World& current();
    static void setCurrent(World* world);

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Component;
    // Bookkeeping called by objects and components.
    void createComponent(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    bool building() const { return building_ != nullptr; }

    void buildScene(Scene& scene, const SceneBuilder& build);
    void unloadScene(Scene& scene);
    void collectDestroyed(GameObject& object, std::vector<GameObject*>& into);
    void tearDown(GameObject& object);
    void destroyPendingComponents();
    void destroyPendingObjects();
    // The last hooks of a component going away: disabled, its sequences and timers ended, destroyed.
    void retire(Component& component);
    void prune();
    template <class Call>
    void runList(std::vector<Component*>& list, std::string_view what, Call call);

    std::vector<std::unique_ptr<GameObject>> objects_;  // in creation order
    std::uint64_t nextObjectSerial_ = 1;
    // What the next prune frees: destroyed objects, and objects that lost components.
    std::vector<GameObject*> destroyedObjects_;
    std::vector<GameObject*> lostComponents_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updates_, lateUpdates_, guis_, physicsSteps_;
    bool needsPrune_ = false;
    Scene* building_ = nullptr;
    SceneManager scenes_;
};

// The running app's world, for game code.
GameObject* findWithTag(std::string_view tag);
void destroy(GameObject& object);
void destroy(Component& component);
void dontDestroyOnLoad(GameObject& object);
template <class T>
T* findObjectOfType(bool includeInactive = false) {
    return World::current().findObjectOfType<T>(includeInactive);
}

}  // namespace engine
