/*
 * Adds the kit component types named here to the registry it is given, each under a text label. A
 * label names a tool rather than a type: the two mini-map types share one, and so do the four 2D
 * widget types, so it cannot serve as a unique key. A type's header has to be included above for
 * its line to compile.
 */
#include "kit/kit_components.h"

#include "kit/ads/rewarded_video_placeholder.h"
#include "kit/flythrough/flythrough_camera.h"
#include "kit/minimap/minimap.h"
#include "kit/minimap/minimap_marker.h"
#include "kit/scene_loader/scene_loader.h"
#include "kit/screen_fader/screen_fader.h"
#include "kit/touch_controls/touch_controls.h"
#include "kit/widgets/label_widget.h"
#include "kit/widgets/slider_widget.h"
#include "kit/widgets/sprite_widget.h"
#include "kit/widgets/stretch_to_screen.h"
#include "kit/typewriter/typewriter_text.h"

namespace kit {

void addKitComponents(engine::ComponentRegistry& registry) {
    registry.add<RewardedVideoPlaceholder>("kit: ad SDK");
    registry.add<FlythroughCamera>("kit: flythrough camera");
    registry.add<MiniMap>("kit: mini-map");
    registry.add<MiniMapMarker>("kit: mini-map");
    registry.add<SceneLoader>("kit: scene loader");
    registry.add<ScreenFader>("kit: screen fader");
    registry.add<TouchControls>("kit: touch controls");
    registry.add<SpriteWidget>("kit: 2D widgets");
    registry.add<LabelWidget>("kit: 2D widgets");
    registry.add<SliderWidget>("kit: 2D widgets");
    registry.add<StretchToScreen>("kit: 2D widgets");
    registry.add<TypewriterText>("kit: typewriter");
}

}  // namespace kit
