#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// A moment of an animation state at which the animator calls an operation by name on its object
// (a named message that some component there answers, with the text argument if one is given).
struct AnimationEvent {
    float time = 0;  // seconds into the state
    std::string operation;
    std::string argument;

    void listFields(FieldList& fields);
};

// A named animation of a length; a state that does not loop holds its last moment once over.
struct AnimationState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;

    void listFields(FieldList& fields);
};

// Plays named animation states. Headless, nothing moves: the component keeps the state it is in,
// how far into it it is (in game time, at its speed), and the states it was asked to play, and calls
// the states' events as their moments pass.
class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    // The history keeps the most recent plays only, so a long run does not grow it without end.
    static constexpr std::size_t historyLimit = 100;

    float speed = 1;  // playback rate of every state
    // The states this animator knows. A name that none of them has plays as a state of no length
    // and no events (an error line when there are states, as the name is then surely wrong).
    std::vector<AnimationState> states;

    void listFields(FieldList& fields) override;
    void update() override;

    // Switches to the state from its start (restarting it when it is already current).
    void play(std::string_view state);
    // Empty until the first play.
    const std::string& currentState() const { return current_; }
    // Seconds into the current state, and that as a share of its length (0..1; loops restart at 0).
    float stateTime() const { return time_; }
    float normalizedTime() const;
    // The current state has not come to its end (a looping one never does).
    bool isPlaying() const;
    // Every state played, oldest first, up to the last historyLimit.
    const std::deque<std::string>& history() const { return history_; }

private:
    const AnimationState* find(std::string_view name) const;
    // Calls the events of the current state from from (included) to to (excluded, or included at the
    // end of a state that does not loop). Whether the state is still the one playing afterwards.
    bool fireEvents(float from, float to, bool includeEnd);

    std::string current_;
    float time_ = 0;
    bool finished_ = false;  // a state that does not loop came to its end
    int plays_ = 0;  // counts plays, so event calls notice a play made by one of them
    std::deque<std::string> history_;
};

}  // namespace engine
