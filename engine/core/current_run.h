#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Thrown when the state of a run (its world, scheduler, clocks, randomness, input, physics, stored
// settings, services) is reached while no app run is current. There is no stand-in object to fall
// back on: code that runs outside a run is a mistake, and this says where.
class NoCurrentRun : public std::logic_error {
public:
    explicit NoCurrentRun(std::string_view accessor)
        : std::logic_error(std::string(accessor) + " was reached outside an app run (no engine::App is current)") {}
};

// The current object of one kind, or NoCurrentRun naming the accessor.
template <class T>
T& currentOf(T* current, std::string_view accessor) {
    if (!current) throw NoCurrentRun(accessor);
    return *current;
}

}  // namespace engine
