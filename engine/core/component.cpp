/*
 * Gives components their pooled memory, enabled switch, timed calls, message answers and failure
 * reports. Sequences and invokes go to the current scheduler with the component as their owner,
 * which lets them be stopped as a group. Answers stay in the component, and a failure on a missing
 * reference is traced back to the field that holds it.
 */
#include "engine/core/component.h"

#include <algorithm>
#include <atomic>

#include "engine/core/block_pool.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Never taken down, so a component freed during the program's exit still has it.
BlockPool& pool() {
    static BlockPool& componentPool = *new BlockPool;
    return componentPool;
}
}  // namespace

Component::~Component() = default;

unsigned Component::newClassId() {
    static std::atomic<unsigned> next{0};
    // Ids count up from 0, and the atomic increment keeps two callers from getting the same one.
    return next++;
}

void* Component::operator new(std::size_t size) { return pool().take(size); }
// The size selects the pool's free list, so it has to match the one given to operator new.
void Component::operator delete(void* block, std::size_t size) noexcept { pool().give(block, size); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation or on an inactive object only the flag changes, and the world is not told.
    if (!created_ || !object_->activeInHierarchy()) return;
    if (enabled)
        object_->world().enableComponent(*this);
    else
        object_->world().disableComponent(*this);
}

SequenceHandle Component::startSequence(Sequence sequence) {
    // One being destroyed is refused by the scheduler, whatever its object.
    if (!retiring_ && !object_->activeInHierarchy()) {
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
    answers_.push_back(std::make_shared<Answer>(Answer{std::move(message), std::move(handler)}));
}

void Component::stopAnswering(std::string_view message) {
    // Entries are shared pointers, so they are flagged before being erased: a holder of a copy can
    // still see that the answer was withdrawn.
    for (const auto& a : answers_)
        if (a->message == message) a->removed = true;
    std::erase_if(answers_, [](const auto& a) { return a->removed; });
}

bool Component::answers(std::string_view message) const {
    return std::any_of(answers_.begin(), answers_.end(), [&](const auto& a) { return a->message == message; });
}

std::string Component::where() const {
    std::string line;
    if (object_->scene()) line = object_->scene()->name() + ": ";
    return line + object_->name() + ": " + std::string(typeName());
}

std::string Component::failureText(const std::exception& failure) {
    std::string text = failure.what();
    const auto* missing = dynamic_cast<const MissingReference*>(&failure);
    // Only a missing reference that carries its address can be matched to a field; other failures
    // keep their plain text.
    if (!missing || !missing->reference()) return text;
    FieldList fields;
    listFields(fields);
    for (const Field& field : fields.fields()) {
        std::string name;
            // Fields are matched by the address of their storage, so the name comes from the very
            // reference that failed.
            if (field.storage == missing->reference()) {
            name = field.name;
        } else if (field.kind == FieldKind::List && field.count && field.element) {
            // The search through a list stops at the first match; the third element of a field
            // called targets would read targets[2].
            for (int i = 0, n = field.count(); i < n && name.empty(); ++i)
                if (field.element(i).storage == missing->reference()) name = field.name + "[" + std::to_string(i) + "]";
        }
        if (!name.empty()) return text + " (" + where() + "." + name + ")";
    }
    return text;
}

void Component::reportFailure(std::string_view what, std::string_view message) const {
    logError(std::string(typeName()) + "." + std::string(what) + " on " + object_->name() + " failed: " +
             std::string(message));
}

}  // namespace engine
