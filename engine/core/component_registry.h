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
        // The class-wide (static) fields and operations, for a class that has some.
        std::function<void(FieldList&)> classFields;
    };

    // A class with class-wide state lists it in `static void listClassFields(FieldList&)`.
    template <class T>
    void add(std::string_view subsystem) {
        Entry entry{std::string(T::componentName), std::string(subsystem),
                    [](GameObject& o) -> Component& { return o.addComponent<T>(); }, nullptr};
        if constexpr (requires(FieldList& f) { T::listClassFields(f); })
            entry.classFields = [](FieldList& f) { T::listClassFields(f); };
        entries_.push_back(std::move(entry));
    }

    const Entry* find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> subsystems() const;

private:
    std::vector<Entry> entries_;
};

// Fields by inspector path ("Type.field", "Type.list[2].member"; see Inspector). Reading gives the
// field's text form; writing parses one. Failures are error lines.
std::optional<std::string> readField(World& world, std::string_view path);
bool writeField(World& world, std::string_view path, std::string_view value);
// Every object of the loaded scenes with its components and their fields, one line each.
std::string dumpWorld(const World& world);

}  // namespace engine
