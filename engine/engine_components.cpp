/*
 * Enters the engine's own render, physics, UI and audio component classes into a component
 * registry, each under a label naming its group.
 */
#include "engine/engine_components.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine {

// Each class is passed as a template argument, so its header has to be included above. A new
// engine component needs both its include and a line here; without the line this function does not
// register it. The registry belongs to the caller, and nothing is kept here between calls.
void addEngineComponents(ComponentRegistry& registry) {
    registry.add<Camera>("engine: render");
    registry.add<Light>("engine: render");
    registry.add<MeshRenderer>("engine: render");
    registry.add<SpriteRenderer>("engine: render");
    registry.add<ParticleSystem>("engine: render");
    registry.add<Animator>("engine: render");

    registry.add<BoxCollider>("engine: physics");
    registry.add<SphereCollider>("engine: physics");
    registry.add<CapsuleCollider>("engine: physics");
    registry.add<Rigidbody>("engine: physics");

    // The label is repeated on each call rather than carried over from the line before, so a class
    // moved to another group needs its label changed too.
    registry.add<Text>("engine: ui");
    registry.add<Image>("engine: ui");
    registry.add<Button>("engine: ui");
    registry.add<Toggle>("engine: ui");
    registry.add<ToggleGroup>("engine: ui");
    registry.add<Slider>("engine: ui");
    registry.add<CanvasGroup>("engine: ui");
    registry.add<ScrollView>("engine: ui");
    registry.add<GridLayout>("engine: ui");

    registry.add<AudioSource>("engine: audio");
    registry.add<AudioListener>("engine: audio");
}

}  // namespace engine
