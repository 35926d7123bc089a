#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// The operations bound to a widget's event (a click, a changed value), run in the order they were
// added. Each may carry a label that names it in dumps, e.g. "gameManager.Pause".
template <class... Args>
class WidgetEvent {
public:
    struct Listener {
        std::string label;
        std::function<void(Args...)> call;
    };

    void addListener(std::function<void(Args...)> call) { addListener("", std::move(call)); }
    void addListener(std::string label, std::function<void(Args...)> call) {
        listeners_.push_back(Listener{std::move(label), std::move(call)});
    }
    void removeAllListeners() { listeners_.clear(); }
    const std::vector<Listener>& listeners() const { return listeners_; }

    // Runs every listener on behalf of owner: one that fails becomes an error line naming the event
    // and its label, and the others still run.
    void invoke(Component& owner, std::string_view event, Args... args) const {
        // A listener may add or remove listeners; this call runs the ones bound when it began.
        const std::vector<Listener> bound = listeners_;
        for (const Listener& listener : bound) {
            std::string what(event);
            if (!listener.label.empty()) what += " " + listener.label;
            owner.guard(what, [&] { listener.call(args...); });
        }
    }

    // The labels in order: "[gameManager.Pause, (unnamed)]".
    std::string describe() const {
        std::string text = "[";
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            text += (i ? ", " : "") + (listeners_[i].label.empty() ? std::string("(unnamed)") : listeners_[i].label);
        return text + "]";
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
