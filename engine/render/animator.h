#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

// Plays named animation states. Headless, nothing moves: the component keeps the state it is in
// and the states it was asked to play, which the front end and tests read.
class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    // The history keeps the most recent plays only, so a long run does not grow it without end.
    static constexpr std::size_t historyLimit = 100;

    float speed = 1;  // playback rate of every state

    void listFields(FieldList& fields) override;

    // Switches to the state (restarting it when it is already current).
    void play(std::string_view state);
    // Empty until the first play.
    const std::string& currentState() const { return current_; }
    // Every state played, oldest first, up to the last historyLimit.
    const std::deque<std::string>& history() const { return history_; }

private:
    std::string current_;
    std::deque<std::string> history_;
};

}  // namespace engine
