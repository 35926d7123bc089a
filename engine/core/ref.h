#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct Lifetime {
    bool alive = true;
};

// Thrown when code reaches through an empty reference. The engine catches it around every hook and
// sequence step and logs an error line, so one broken reference never stops the game. It carries the
// address of the reference when it is known, so that the line can name the field that holds it.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& message, const void* reference = nullptr)
        : std::runtime_error(message), reference_(reference) {}
    const void* reference() const { return reference_; }

private:
    const void* reference_;
};

// Base of everything a reference can point at: scene objects and components.
class Object {
public:
    Object() : lifetime_(std::make_shared<Lifetime>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { lifetime_->alive = false; }

    const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }
    bool alive() const { return lifetime_->alive; }

protected:
    void markDestroyed() { lifetime_->alive = false; }

private:
    std::shared_ptr<Lifetime> lifetime_;
};

// A weak reference to an object or component: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : target_(&target), lifetime_(target.lifetime()) {}
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return lifetime_ && lifetime_->alive ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T& checked() const {
        T* target = get();
        if (!target) throw MissingReference("an empty reference was used", this);
        return *target;
    }

    T* target_ = nullptr;
    std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace engine
