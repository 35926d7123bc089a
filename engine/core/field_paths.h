#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_list.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class ComponentRegistry;
class GameObject;
class World;

// One step of a path after its target: a field or property name, or an index "[K]".
struct PathStep {
    std::string name;  // empty for an index
    int index = 0;
    bool isIndex() const { return name.empty(); }
};

// A path as written: TARGET then steps. TARGET is `Class` (the first component of that class in the
// loaded scenes, in scene order, active or not), `Class#K` (the K-th, from 1) or `Class@"object
// name"` (also `Class@"Parent/Child"`: the object's name and its parents' above it). Steps follow fields through references, records and lists (`.field`, `[K]` from 0) and
// may end in a property: `.active`, `.enabled`, `.exists`, `.count`, or a widget's `.text`,
// `.fill`, `.value`, `.isOn`, `.interactable`, `.alpha` found on the object reached, or the world
// placement of the object reached: `.transform.position`, `.transform.rotation` (Euler angles in
// degrees), `.transform.forward` (read only).
struct InspectorPath {
    std::string className;
    int ordinal = 1;
    std::optional<std::string> objectName;
    std::vector<PathStep> steps;

    // The path in its written form.
    std::string text() const;
};

// Parses a path; nothing and the reason in error when it is not one.
std::optional<InspectorPath> parsePath(std::string_view text, std::string* error = nullptr);

// Reads, writes and calls through paths over one world's loaded scenes (the active scene, then the
// objects kept across loads, each depth first). The registry, when given, names the known classes
// and lists their class-wide fields.
class Inspector {
public:
    enum class Status {
        Found,
        Missing,  // the path is sound but leads nowhere now: no such object yet, an empty reference,
                  // an index past the end
        Invalid,  // the path or request can never work: no such class, field, operation or property,
                  // a read-only field, a wrong value type
    };
    struct Result {
        Status status = Status::Found;
        std::string reason;  // for Missing and Invalid
        Value value;         // what was read
        Component* component = nullptr;  // what the path reached, when it is a component
        GameObject* object = nullptr;    // ... or an object (also the component's object)
        bool ok() const { return status == Status::Found; }
    };

    explicit Inspector(World& world, const ComponentRegistry* registry = nullptr)
        : world_(world), registry_(registry) {}

    // The value at the path: a leaf's typed value, a property, or the text form of a reference,
    // record or list. `.exists` is false (and Found) wherever the path breaks off at runtime.
    Result read(const InspectorPath& path) const;
    // Writes a leaf, an object reference (by object name) or `.active` / `.enabled`.
    Result write(const InspectorPath& path, const Value& value) const;
    // Calls the operation the last step names on the component the rest reaches (or the class's).
    Result call(const InspectorPath& path, const Value& argument) const;
    // The component or object the path leads to, following a reference at its end.
    Result reach(const InspectorPath& path) const;

    // The component a target names (nullptr when there is none now).
    Component* findTarget(const InspectorPath& path) const;

    // Between frames only game code or a write can add, move or remove components, so a caller that
    // knows nothing of the kind ran (the runner, over consecutive expect lines) may keep the targets
    // found, and forgets them when something may have changed.
    void keepTargets(bool keep) {
        keepTargets_ = keep;
        forgetTargets();
    }
    void forgetTargets() const { targets_.clear(); }

private:
    struct KnownTarget {
        std::string className;
        int ordinal;
        std::optional<std::string> objectName;
        Ref<Component> component;
    };
    struct Place;
    Place resolve(const InspectorPath& path, std::size_t stepCount) const;
    const Field* classField(std::string_view className, std::string_view name, FieldList& into) const;

    World& world_;
    const ComponentRegistry* registry_;
    bool keepTargets_ = false;
    mutable std::vector<KnownTarget> targets_;
};

}  // namespace engine
