#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <string>

#include "engine/core/component.h"

namespace engine {

// An event that components subscribe to and unsubscribe from. Each handler belongs to its subscriber:
// once that component is gone the handler is dropped, never run. Raising runs the handlers subscribed
// when it began, in order, each on behalf of its subscriber (a failure is its error line, the others
// still run); one unsubscribed by an earlier handler is skipped.
template <class... Args>
class Event {
public:
    // what names the handler in the error line of a failure.
    void subscribe(Component& owner, std::string what, std::function<void(Args...)> handler) {
        handlers_.push_back(
            std::make_shared<Handler>(Handler{owner.lifetime(), &owner, std::move(what), std::move(handler)}));
    }
    // Removes every handler of owner.
    void unsubscribe(const Component& owner) {
        std::erase_if(handlers_, [&owner](const std::shared_ptr<Handler>& h) {
            if (h->owner_ != &owner) return false;
            h->removed = true;
            return true;
        });
    }
    int subscriberCount() const {
        int count = 0;
        for (const auto& h : handlers_)
            if (!h->owner.expired() && h->owner.lock()->alive) ++count;
        return count;
    }

    void raise(Args... args) {
        const std::vector<std::shared_ptr<Handler>> bound = handlers_;
        for (const std::shared_ptr<Handler>& h : bound) {
            const std::shared_ptr<Lifetime> owner = h->owner.lock();
            if (h->removed || !owner || !owner->alive) continue;
            h->owner_->guard(h->what, [&] { h->call(args...); });
        }
        std::erase_if(handlers_, [](const std::shared_ptr<Handler>& h) {
            const std::shared_ptr<Lifetime> owner = h->owner.lock();
            return !owner || !owner->alive;
        });
    }

private:
    struct Handler {
        std::weak_ptr<Lifetime> owner;
        Component* owner_;  // followed only while owner is alive
        std::string what;
        std::function<void(Args...)> call;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace engine
