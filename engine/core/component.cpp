#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!created_ || !object_->activeInHierarchy()) return;
    if (enabled)
        object_->world().enableComponent(*this);
    else
        object_->world().disableComponent(*this);
}

SequenceHandle Component::startSequence(Sequence sequence) {
    if (!object_->activeInHierarchy()) {
        logError(std::string("Cannot start a sequence of ") + std::string(typeName()) + " on inactive object " +
                 object_->name());
        return {};
    }
    return Scheduler::current().start(*this, std::move(sequence));
}

void Component::stopAllSequences() { Scheduler::current().stopAll(*this); }

void Component::invoke(std::function<void()> call, float delay, float interval) {
    Scheduler::current().invoke(*this, std::move(call), delay, interval);
}
void Component::cancelInvokes() { Scheduler::current().cancelInvokes(*this); }
bool Component::invoking() const { return Scheduler::current().invoking(*this); }

void Component::answer(std::string message, std::function<void(const Value&)> handler) {
    answers_.emplace_back(std::move(message), std::move(handler));
}

bool Component::answers(std::string_view message) const {
    return std::any_of(answers_.begin(), answers_.end(), [&](const auto& a) { return a.first == message; });
}

void Component::guard(std::string_view what, const std::function<void()>& call) { World::runGuarded(*this, what, call); }

}  // namespace engine
