#pragma once

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// Every component type by name, grouped by subsystem: the index of the components, and the way the
// runner and tools name them.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::string subsystem;
        std::function<Component&(GameObject&)> add;
    };

    template <class T>
    void add(std::string_view subsystem) {
        entries_.push_back(Entry{std::string(T::componentName), std::string(subsystem),
                                 [](GameObject& o) -> Component& { return o.addComponent<T>(); }});
    }

    const Entry* find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> subsystems() const;

private:
    std::vector<Entry> entries_;
};

// Fields by path "Type.field": the first component of that type in the loaded scenes (active
// objects first). Reading gives the field's text; writing parses it. Failures are error lines.
std::optional<std::string> readField(World& world, std::string_view path);
bool writeField(World& world, std::string_view path, std::string_view value);
// Every object of the loaded scenes with its components and their fields, one line each.
std::string dumpWorld(const World& world);

}  // namespace engine
