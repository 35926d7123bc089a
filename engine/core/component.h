#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/field_list.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace engine {

class Collider;
struct Contact;

// Names a component class: the type name it is known by in the inspector and the component index, and
// the per-frame hooks it declares (read from its type at compile time, see Component::hooksDeclared).
// Every component class, also one deriving from another component, starts with it.
#define ENGINE_COMPONENT(Type)                                                                          \
public:                                                                                                 \
    using ComponentType = Type;                                                                         \
    static constexpr std::string_view componentName = #Type;                                            \
    std::string_view typeName() const override { return componentName; }                                \
    unsigned classId() const override {                                                                 \
        static const unsigned id = ::engine::Component::newClassId();                                   \
        return id;                                                                                      \
    }                                                                                                   \
    static constexpr unsigned declaredHooks() {                                                         \
        return ::engine::Component::hooksDeclared<decltype(&Type::update), decltype(&Type::lateUpdate), \
                                                  decltype(&Type::onGui), decltype(&Type::physicsStep)>(); \
    }

// Base of every component. Public fields of a derived class are its scene data; the hooks below
// are all optional and fire as the frame describes.
class Component : public Object {
public:
    ~Component() override;

    // Components come from a pool, one after another in the order they are made, so that the
    // per-frame passes (which go in that order) read memory in order.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    virtual std::string_view typeName() const = 0;
    // A small number of the component's own class, the same for every component of that class:
    // lookups by type remember their answer per class by it (see componentCast).
    virtual unsigned classId() const = 0;
    static unsigned newClassId();
    // Lists the scene data fields by name, in declaration order.
    virtual void listFields(FieldList& fields) { (void)fields; }

    GameObject& gameObject() const { return *object_; }
    // "SCENE: OBJECT: Class", the start of an error line about one of this component's fields.
    std::string where() const;
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
    // From the moment its last hooks begin (it is being destroyed, alone or with its object).
    bool beingDestroyed() const { return retiring_; }

    template <class T>
    T* getComponent() const { return object_->getComponent<T>(); }

    // Timed sequences belong to this component's object: they end when it is deactivated or
    // destroyed, or when stopped. Disabling only the component leaves them running. A component
    // being destroyed (from its destroyed hook on) starts none and sets no timer: the call is refused
    // as engine misuse (see contract.h), since nothing would be left to own them.
    SequenceHandle startSequence(Sequence sequence);
    void stopAllSequences();
    int sequenceCount() const { return sequences_; }

    // A delayed call (interval 0) or a repeating timer, in scaled game time.
    void invoke(std::function<void()> call, float delay, float interval = 0);
    void cancelInvokes();
    bool invoking() const;

    // Named messages this component answers (see GameObject::sendMessage). A handler may add or
    // remove handlers: one added during a send answers the next send, one removed is not called.
    void answer(std::string message, std::function<void(const Value&)> handler);
    void stopAnswering(std::string_view message);
    bool answers(std::string_view message) const;

    // Runs a call on behalf of this component: an exception becomes an error line naming the
    // component and the call, and the game goes on. Every hook, message, timer and event goes through it.
    template <class Call>
    void guard(std::string_view what, Call&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            reportFailure(what, failureText(e));
        }
    }

    // Hooks.
    // Once, the first time the object is active in the hierarchy.
    virtual void onCreated() {}
    // After creation, and each time the component or its object becomes enabled and active.
    virtual void onEnabled() {}
    // Once, before the first per-frame update.
    virtual void onStarted() {}
    // Every frame while active, enabled and started, in creation order.
    virtual void update() {}
    // Every frame after all updates.
    virtual void lateUpdate() {}
    // Every frame after the late updates: the immediate-mode interface pass.
    virtual void onGui() {}
    // Every physics step (0.02 s of game time), before bodies move.
    virtual void physicsStep() {}
    // A collider entered, stays in (once per physics step) or left one of this object's trigger volumes
    // (or this object's collider touches another's trigger volume). Trigger and contact hooks reach
    // every created component of the object, also one that is disabled or not yet started (a disabled
    // zone can switch itself back on); an exit caused inside one of these hooks arrives once it returns.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    // First touch of two solid colliders.
    virtual void onContact(const Contact& contact) { (void)contact; }
    // When the component or its object stops being enabled and active.
    virtual void onDisabled() {}
    // When the component is destroyed with its object or scene, if it was ever created. Its sequences
    // and timers have ended; it may ask for destroys and create objects, but not start a sequence or
    // set a timer of its own (refused as misuse).
    virtual void onDestroyed() {}
    // The application was paused (true) or resumed (false).
    virtual void onApplicationPause(bool paused) { (void)paused; }

    // The per-frame hooks a class declares, from the types of its hooks' member pointers: a hook
    // that neither the class nor a base between it and Component declares still names Component's
    // own. The engine calls only the declared ones; a class calling the base hook changes nothing.
    enum Hook : unsigned { UpdateHook = 1, LateUpdateHook = 2, GuiHook = 4, PhysicsHook = 8 };
    template <class Update, class LateUpdate, class Gui, class PhysicsStep>
    static constexpr unsigned hooksDeclared() {
        using Own = void (Component::*)();
        return (std::is_same_v<Update, Own> ? 0u : UpdateHook) |
               (std::is_same_v<LateUpdate, Own> ? 0u : LateUpdateHook) |
               (std::is_same_v<Gui, Own> ? 0u : GuiHook) |
               (std::is_same_v<PhysicsStep, Own> ? 0u : PhysicsHook);
    }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    // Engine bookkeeping.
    bool hasHook(Hook hook) const { return (hooks_ & hook) != 0; }
    void sequenceStarted() { ++sequences_; }
    void sequenceEnded() { --sequences_; }
    struct Answer {
        std::string message;
        std::function<void(const Value&)> handler;
        bool removed = false;
    };
    void reportFailure(std::string_view what, std::string_view message) const;
    // What an exception says; for an empty reference held by one of this component's fields, followed
    // by where it is: "(scene: object: Type.field)".
    std::string failureText(const std::exception& failure);

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnabled ran and onDisabled has not yet
    bool retiring_ = false;       // its last hooks are running or ran: it takes no new sequence or timer
    unsigned hooks_ = 0;  // the per-frame hooks the class declares
    int sequences_ = 0;
    std::vector<std::shared_ptr<Answer>> answers_;
};

}  // namespace engine
