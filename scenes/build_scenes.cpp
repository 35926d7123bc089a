#include "scenes/build_scenes.h"

#include "scenes/loading_demo_scene.h"
#include "scenes/placeholder_scene.h"

namespace commando {

void addBuildScenes(engine::SceneManager& scenes, const engine::Configuration& configuration) {
    // Until the game's own scenes exist, the demo is the start-up scene and the others stand in.
    scenes.add("loading demo", 0, [configuration](engine::Scene& scene) { buildLoadingDemoScene(scene, configuration); });
    scenes.add("Store", 1, buildPlaceholderScene);
    scenes.add("hut testing", 2, buildPlaceholderScene);
    scenes.add("desert testing", 3, buildPlaceholderScene);
}

}  // namespace commando
