#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/template.h"
#include "engine/scene_file/scene_file.h"

namespace engine {

class ComponentRegistry;
class Scene;

// Builds objects from scene and template files (see SceneFile for the format). Fields are written
// through the components' field lists, the same writes as the inspector's; references are resolved
// once every object of the file exists, so the order of the file does not matter. Bad data never
// stops a load: each bad value is one error line "FILE: OBJECT PATH: Component.field: what is
// wrong", and loading goes on without that value.
class SceneFileReader {
public:
    // The value of a configuration name, or nothing when there is no such name.
    using SettingLookup = std::function<std::optional<std::string>(std::string_view)>;

    explicit SceneFileReader(const ComponentRegistry& registry, SettingLookup setting = {})
        : registry_(registry), setting_(std::move(setting)) {}

    // Builds a scene file's objects into the scene (being built). Returns the number of error lines.
    int build(const SceneFile& file, Scene& scene) const;
    // Builds a template file's one root object into object (a fresh copy, being assembled).
    // Returns the number of error lines.
    int buildCopy(const SceneFile& file, GameObject& object) const;
    // A template whose copies are built from the file; its name is the file's.
    Template makeTemplate(std::shared_ptr<const SceneFile> file) const;

private:
    class Build;
    const ComponentRegistry& registry_;
    SettingLookup setting_;
};

}  // namespace engine
