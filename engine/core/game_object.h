#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class Scene;
class World;

// How a message treats objects where nobody answers it.
enum class Delivery { RequireReceiver, DontRequireReceiver };

// A scene object: name, tag, layer, active flag, parent and ordered children, a transform and
// components. The world owns it; destroy() frees it at the end of the frame.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // How many times this object has become active in the hierarchy: tells one activation from the next.
    int activations() const { return activations_; }
    // Sets this object and every descendant active or inactive (parents before children).
    void setActiveRecursively(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    // Re-parents, keeping the local placement. The object and its whole subtree move to the new
    // parent's scene (a root stays in its own) and share the new parent's fate: under a parent that
    // is to be destroyed they go with it; taken out of one before its teardown began they stay
    // (those asked to be destroyed themselves still go). A hook may call it while the engine walks
    // the children it changes: the walk takes the move in, no sibling is skipped.
    void setParent(GameObject* parent);
    // Re-parents, keeping the world position, rotation and (as far as the new parent allows) scale.
    void setParentKeepingWorld(GameObject* parent);
    // The place among the parent's children (or the scene's roots), from 0.
    int siblingIndex() const;
    // Moves to that place among its siblings, clamped to the first and last.
    void setSiblingIndex(int index);
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at index, or none (with an error line) when the index is out of range.
    GameObject* child(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* findChild(std::string_view name) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_same_v<typename T::ComponentType, T>,
                      "every component class starts with ENGINE_COMPONENT(its own name)");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component), T::declaredHooks());
        return added;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto found = componentCast<T>(c.get()); found && found->alive()) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto t = componentCast<T>(c.get()); t && t->alive()) found.push_back(t);
        return found;
    }
    // Depth first, this object first; inactive children only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (GameObject* c : children_)
            if (T* found = c->getComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* found = o->getComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls every component on this object that answers the name; inactive objects receive nothing.
    // Returns whether anyone answered.
    bool sendMessage(std::string_view message, const Value& argument = {},
                     Delivery delivery = Delivery::RequireReceiver);

    // Fills this fresh object without running any hook: components added and fields set by fill wait.
    // The object keeps the active flag fill leaves it with (active unless fill switched it off); if it
    // and its parent are active, its components are then created and enabled.
    void assemble(const std::function<void(GameObject&)>& fill);

    World& world() const { return world_; }
    Scene* scene() const { return scene_; }
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    void attach(std::unique_ptr<Component> component, unsigned hooks);
    void updateActiveInHierarchy(bool parentActive);
    // After a move: the subtree takes scene, and is to be destroyed when destroy was asked for an
    // object itself or it is held by one that is (a doomed one held by a kept one is queued).
    void followParent(Scene& scene, bool parentDoomed);
    void activateComponents();
    void deactivateComponents();

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;  // it goes at the end of the frame, itself or with an ancestor
    bool destroyAsked_ = false;      // destroy was asked for this object itself
    bool tornDown_ = false;          // its teardown began: it cannot be kept any more
    bool assembling_ = false;
    int activations_ = 0;  // inside assemble: setActive only records the flag
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t serial_ = 0;  // creation order: the world's list of objects is sorted by it
};

}  // namespace engine
