#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene_file/scene_file_reader.h"
#include "engine/services/configuration.h"

namespace commando {

// One scene of the build list: its name, build index and how to build it from its file.
struct BuildScene {
    std::string name;
    int buildIndex = 0;
    engine::SceneBuilder build;
};

// A reader of scene files over the game's component index, taking {"config": NAME} values from
// the configuration.
engine::SceneFileReader sceneFileReader(const engine::Configuration& configuration);

// Registers the templates of scenes/templates/ in the run's template library.
void addBuildTemplates(const engine::Configuration& configuration);

// Registers the templates of scenes/templates/ in the run's template library and reads the build list
// (scenes/build_list.json): 0 the start-up scene, 1 "Store", 2 "hut testing", 3 "desert testing".
// Bad entries are error lines and are left out.
std::vector<BuildScene> buildList(const engine::Configuration& configuration);

// The scene file a build list names (by its path from the list's folder), or null when there is none.
using SceneFileOpener = std::function<std::shared_ptr<const engine::SceneFile>(const std::string& file)>;

// The scenes a build list file names: {"buildList": [{"scene": NAME, "buildIndex": N, "file": FILE}, ...]}.
// An entry that is not whole, names no file, or names a file of another scene is an error line (the
// last is kept: its file is what the build has).
std::vector<BuildScene> readBuildList(const engine::SceneFile& list, const SceneFileOpener& open,
                                      const engine::SceneFileReader& reader);

// The scenes of the build list, registered with their build indices (and the templates).
void addBuildScenes(engine::SceneManager& scenes, const engine::Configuration& configuration);

}  // namespace commando
