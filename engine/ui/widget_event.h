#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_list.h"

namespace engine {

// The operations bound to a widget's event (a click, a changed value), run in the order they were
// added. Each may carry a label that names it in dumps, e.g. "gameManager.Pause".
template <class... Args>
class WidgetEvent {
public:
    struct Listener {
        std::string label;
        std::function<void(Args...)> call;
        std::optional<EventBinding> binding;  // when scene data bound it
    };

    void addListener(std::function<void(Args...)> call) { addListener("", std::move(call)); }
    void addListener(std::string label, std::function<void(Args...)> call) {
        listeners_.push_back(Listener{std::move(label), std::move(call), std::nullopt});
    }
    // A call bound by scene data, labelled with its "Class.Operation".
    void addBinding(EventBinding binding, std::function<void(Args...)> call) {
        std::string label = binding.call;
        listeners_.push_back(Listener{std::move(label), std::move(call), std::move(binding)});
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

// Lists an event as a field that scene data binds calls to: its value (a toggle's bool, a slider's
// float; none for a click) reaches a bound call that takes no argument of its own.
template <class... Args>
void addEventField(FieldList& fields, std::string_view name, WidgetEvent<Args...>& event) {
    Value::Kind passes = Value::Kind::None;
    if constexpr (sizeof...(Args) == 1) passes = LeafType<std::decay_t<Args>...>::kind;
    fields.addEvent(
        name, passes, [&event] { return event.describe(); },
        [&event](EventBinding binding, std::function<void(const Value&)> call) {
            event.addBinding(std::move(binding), [call = std::move(call)](Args... args) { call(Value(args...)); });
        },
        [&event] {
            std::vector<EventBinding> bound;
            for (const auto& listener : event.listeners())
                if (listener.binding) bound.push_back(*listener.binding);
            return bound;
        });
}

}  // namespace engine
