#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (assembling_) return;  // the activation comes once the object is whole
    if (world_.building() && !activeInHierarchy_ && active) return;  // the scene activates it when built
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::setActiveRecursively(bool active) {
    // A snapshot of the subtree: the hooks that run may add, move or destroy objects in it.
    std::vector<Ref<GameObject>> subtree{Ref<GameObject>(*this)};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* child : subtree[i]->children_) subtree.emplace_back(*child);
    for (const Ref<GameObject>& object : subtree)
        if (GameObject* o = object.get(); o && !o->destroyRequested_) o->setActive(active);
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroyRequested_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        ++activations_;
        activateComponents();
    } else {
        deactivateComponents();
    }
    // The hooks may have switched this object or an ancestor again (a panel hiding itself in its
    // enabled hook): the children follow what this object is now, not what it was asked to be. A child
    // may also move itself away or reorder its siblings: after such a change the walk starts over
    // (the children switched already return at once), so no sibling is skipped.
    for (std::size_t i = 0; i < children_.size();) {
        GameObject* child = children_[i];
        child->updateActiveInHierarchy(activeInHierarchy_);
        i = i < children_.size() && children_[i] == child ? i + 1 : 0;
    }
}

void GameObject::activateComponents() {
    // Hooks may add components, so walk by index; stop once a hook switched the object off again.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component& c = *components_[i];
        if (!c.alive()) continue;
        if (!c.created_)
            world_.createComponent(c);
        else if (c.enabled_)
            world_.enableComponent(c);
    }
}

void GameObject::deactivateComponents() {
    // Hooks may add components or switch the object back on (then the rest stays as it is).
    for (std::size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
        Component& c = *components_[i];
        if (!c.created_) continue;
        world_.disableComponent(c);
        c.stopAllSequences();
    }
}

void GameObject::assemble(const std::function<void(GameObject&)>& fill) {
    // Held out of the hierarchy while filled: setActive only records the flag, and the components and
    // children added wait for the activation below.
    setActive(false);
    activeSelf_ = true;
    assembling_ = true;
    try {
        fill(*this);
    } catch (...) {
        assembling_ = false;
        throw;
    }
    assembling_ = false;
    if (!world_.building()) updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::attach(std::unique_ptr<Component> component, unsigned hooks) {
    Component& c = *component;
    c.object_ = this;
    c.hooks_ = hooks;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) world_.createComponent(c);
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    if (parent && !parent->alive()) {
        logError("Cannot make " + name_ + " a child of the destroyed object " + parent->name_);
        return;
    }
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            logError("Cannot make " + name_ + " a child of its own descendant " + parent->name_);
            return;
        }
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(siblings, this);
    parent_ = parent;
    transform_.touch();
    if (parent)
        parent->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
    followParent(parent ? *parent->scene_ : *scene_, parent && parent->destroyRequested_);
    if (!world_.building()) updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::followParent(Scene& scene, bool parentDoomed) {
    scene_ = &scene;
    const bool doomed = destroyAsked_ || parentDoomed;
    // Held by nothing that goes, it is destroyed on its own (queued again, a later entry finds it gone).
    if (doomed && !parentDoomed) world_.pendingDestroy_.push_back(this);
    destroyRequested_ = doomed;
    for (GameObject* child : children_) child->followParent(scene, doomed);
}

void GameObject::setParentKeepingWorld(GameObject* parent) {
    Vector3 position = transform_.position();
    Quaternion rotation = transform_.rotation();
    Vector3 scale = transform_.lossyScale();
    GameObject* before = parent_;
    setParent(parent);
    if (parent_ == before && parent != before) return;  // refused
    transform_.setPosition(position);
    transform_.setRotation(rotation);
    if (parent_) {
        Vector3 parentScale = parent_->transform_.lossyScale();
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        scale = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
    }
    transform_.setLocalScale(scale);
}

int GameObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? 0 : static_cast<int>(found - siblings.begin());
}

void GameObject::setSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) {
        logError("Child index " + std::to_string(index) + " is out of range for " + name_ + " (" +
                 std::to_string(childCount()) + " children)");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool GameObject::sendMessage(std::string_view message, const Value& argument, Delivery delivery) {
    bool answered = false;
    if (activeInHierarchy_) {
        // Handlers may add or remove handlers and components: each component's answers are taken
        // before any of them runs, and one removed meanwhile is skipped.
        std::vector<std::shared_ptr<Component::Answer>> handlers;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!c.alive()) continue;
            handlers.clear();
            for (const auto& a : c.answers_)
                if (a->message == message) handlers.push_back(a);
            for (const auto& a : handlers) {
                if (a->removed || !c.alive()) continue;
                answered = true;
                c.guard(message, [&] { a->handler(argument); });
            }
        }
    }
    if (!answered && delivery == Delivery::RequireReceiver)
        logError("Message " + std::string(message) + " sent to " + name_ + " has no receiver");
    return answered;
}

}  // namespace engine
