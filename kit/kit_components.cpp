#include "kit/kit_components.h"

#include "kit/scene_loader/scene_loader.h"

namespace kit {

void addKitComponents(engine::ComponentRegistry& registry) {
    registry.add<SceneLoader>("kit: scene loader");
}

}  // namespace kit
