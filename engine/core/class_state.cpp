#include "engine/core/class_state.h"

#include <vector>

namespace engine {

namespace {
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> all;
    return all;
}
}  // namespace

bool registerClassReset(void (*reset)()) {
    resets().push_back(reset);
    return true;
}

void resetClassState() {
    for (auto reset : resets()) reset();
}

}  // namespace engine
