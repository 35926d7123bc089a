/*
 * Ends the run by asking the current application to quit.
 */
#include "utilities/closedemo.h"

#include "engine/run/app.h"

namespace commando {

void closedemo::CloseDemo() { engine::App::current().application().quit(); }

}  // namespace commando
