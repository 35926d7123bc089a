/*
 * Keeps a clock for the named state being played and sends that state's events as messages to the
 * game object. Each update moves the clock by scaled game time and hands the span just covered to
 * fireEvents, which picks the events lying in it. Messages can call back into play, so the clock
 * is stored before they go out, and a play counter tells the update to stop once the state has
 * been replaced.
 */
#include "engine/render/animator.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/widget_fields.h"

namespace engine {

void AnimationEvent::listFields(FieldList& fields) {
    COMMANDO_FIELD(fields, time);
    COMMANDO_FIELD(fields, operation);
    COMMANDO_FIELD(fields, argument);
}

void AnimationState::listFields(FieldList& fields) {
    COMMANDO_FIELD(fields, name);
    COMMANDO_FIELD(fields, length);
    COMMANDO_FIELD(fields, loop);
    COMMANDO_FIELD(fields, events);
}

void Animator::listFields(FieldList& fields) {
    COMMANDO_FIELD(fields, speed);
    COMMANDO_FIELD(fields, states);
    // These callbacks hold this, so the field list must not be used after the animator is gone.
    fields.addReadOnly("currentState", [this] { return current_; });
    addComputed<float>(fields, "stateTime", [this] { return time_; });
    addComputed<float>(fields, "normalizedTime", [this] { return normalizedTime(); });
    fields.addOperation<std::string>("play", [this](const std::string& state) { play(state); });
}

const AnimationState* Animator::find(std::string_view name) const {
    for (const AnimationState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::play(std::string_view state) {
    if (!states.empty() && !find(state))
        logError("Animator on " + gameObject().name() + " has no state " + std::string(state));
    current_ = std::string(state);
    time_ = 0;
    finished_ = false;
    ++plays_;
    history_.push_back(current_);
    if (history_.size() > historyLimit) history_.pop_front();
}

float Animator::normalizedTime() const {
    const AnimationState* state = find(current_);
    // An unknown or zero-length state counts as fully played (1), while nothing played yet gives
    // 0.
    if (!state || state->length <= 0) return current_.empty() ? 0.0f : 1.0f;
    return std::min(time_ / state->length, 1.0f);
}

bool Animator::isPlaying() const {
    const AnimationState* state = find(current_);
    return state && (state->loop ? state->length > 0 : !finished_);
}

void Animator::update() {
    const AnimationState* state = find(current_);
    if (!state || speed <= 0) return;
    // Copied out because an event may change the state list, leaving the pointer dangling.
    float length = state->length;
    bool loop = state->loop && length > 0;
    if (finished_) return;  // over: held at its end
    float from = time_;
    float to = time_ + Time::deltaTime() * speed;
    if (!loop) {
        // A state of zero length ends on its first update and still fires its events at time 0.
        if (to >= length) {
            to = length;
            finished_ = true;
        }
        time_ = to;
        fireEvents(from, to, finished_);
        return;
    }
    // A looping state: the events up to its end, then round again from its start.
    while (to >= length) {
        // With length 1, a clock at 0.9 and a step of 0.3, this fires 0.9 up to 1, then 0 up to
        // 0.2. A long step goes round several times, so no lap loses its events.
        time_ = length;
        if (!fireEvents(from, length, false)) return;
        from = 0;
        to -= length;
    }
    time_ = to;
    fireEvents(from, to, false);
}

bool Animator::fireEvents(float from, float to, bool includeEnd) {
    // The calls may play another state, or change the state list: work from a copy and stop then.
    const AnimationState* state = find(current_);
    if (!state) return false;
    const std::vector<AnimationEvent> events = state->events;
    const int play = plays_;
    for (const AnimationEvent& e : events) {
        // The end is left out because the next span starts there; otherwise an event on the border
        // would fire twice.
        bool due = e.time >= from && (e.time < to || (includeEnd && e.time <= to));
        if (!due) continue;
        Value argument = e.argument.empty() ? Value() : Value(e.argument);
        gameObject().sendMessage(e.operation, argument);
        if (plays_ != play || !isActiveAndEnabled()) return false;
    }
    return true;
}

}  // namespace engine
