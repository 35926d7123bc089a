/*
 * Looks an address up by name in the running application's configuration and has the application
 * open it.
 */
#include "frontend/configured_address.h"

#include "engine/run/app.h"

namespace commando {

void openConfiguredAddress(std::string_view name) {
    engine::Application& application = engine::App::current().application();
    application.openAddress(application.configuration().get(name));
}

}  // namespace commando
