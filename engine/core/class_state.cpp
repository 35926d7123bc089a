/*
 * Collects the reset and save functions of registered variables and runs them together for a whole
 * app run.
 */
#include "engine/core/class_state.h"

#include <vector>

namespace engine {

namespace {
std::vector<ClassVariable>& variables() {
    // Created on first use, because registrations run during static initialisation, whose order
    // across source files is not fixed.
    static std::vector<ClassVariable> all;
    return all;
}
}  // namespace

bool registerClassVariable(ClassVariable variable) {
    variables().push_back(std::move(variable));
    return true;
}

std::function<void()> saveClassState() {
    std::vector<std::function<void()>> restores;
    restores.reserve(variables().size());
    for (const ClassVariable& v : variables()) restores.push_back(v.save());
    return [restores = std::move(restores)] {
        for (const auto& restore : restores) restore();
    };
}

void resetClassState() {
    for (const ClassVariable& v : variables()) v.reset();
}

}  // namespace engine
