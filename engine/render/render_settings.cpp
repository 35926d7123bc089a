#include "engine/render/render_settings.h"

#include "engine/core/app.h"

namespace engine {

RenderSettings& RenderSettings::current() { return App::current().service<RenderSettings>(); }

}  // namespace engine
