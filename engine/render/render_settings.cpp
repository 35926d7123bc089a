#include "engine/render/render_settings.h"

#include "engine/core/run_services.h"

namespace engine {

RenderSettings& RenderSettings::current() { return RunServices::current().get<RenderSettings>(); }

}  // namespace engine
