#pragma once

#include <functional>

namespace engine {

// Class-wide (static) state lives for one app run. Each class that has some registers its variables:
// every new app run puts them back to the values they had when registered (their initial values), and
// a run made while another is current (tests nest runs) gives the outer run its values back when it
// ends, so a nested run never resets the outer run's state. Register in the file that defines the
// variables, below their definitions, so that their initial values are in place:
//     const bool registered = engine::registerClassState(AdsScript::IsSplashShow, AdsScript::Banner);
template <class... T>
bool registerClassState(T&... variables);

// Saves every registered variable; calling the result puts the saved values back.
std::function<void()> saveClassState();
void resetClassState();

// How one registered variable is reset and saved.
struct ClassVariable {
    std::function<void()> reset;
    std::function<std::function<void()>()> save;
};
bool registerClassVariable(ClassVariable variable);

template <class T>
bool registerOneClassVariable(T& variable) {
    return registerClassVariable(ClassVariable{
        [&variable, initial = variable] { variable = initial; },
        [&variable] { return std::function<void()>([&variable, saved = variable] { variable = saved; }); }});
}

template <class... T>
bool registerClassState(T&... variables) {
    return (registerOneClassVariable(variables) && ...);
}

}  // namespace engine
