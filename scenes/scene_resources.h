#pragma once

#include <string_view>
#include <vector>

namespace commando {

// A file of scenes/ compiled into the game: its path ("scenes/loading_demo.json") and its text.
struct SceneResource {
    std::string_view path;
    std::string_view text;
};

// Every scene, template and build list file, by path (generated from scenes/**/*.json at build time).
const std::vector<SceneResource>& sceneResources();

}  // namespace commando
