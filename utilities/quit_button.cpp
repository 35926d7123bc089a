/*
 * Offers CloseDemo as a named operation, which asks the current application to quit.
 */
#include "utilities/quit_button.h"

#include "engine/run/app.h"

namespace commando {

void closedemo::listFields(engine::FieldList& fields) {
    fields.addOperation("CloseDemo", [this] { CloseDemo(); });
}

void closedemo::CloseDemo() { engine::App::current().application().quit(); }

}  // namespace commando
