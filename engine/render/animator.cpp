#include "engine/render/animator.h"

namespace engine {

void Animator::listFields(FieldList& fields) {
    fields.add("speed", speed);
    fields.addReadOnly("currentState", [this] { return current_; });
}

void Animator::play(std::string_view state) {
    current_ = std::string(state);
    history_.push_back(current_);
    if (history_.size() > historyLimit) history_.pop_front();
}

}  // namespace engine
