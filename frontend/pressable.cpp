/*
 * Switches a button's response and its pulse together, looking each part up on the object at call
 * time.
 */
#include "frontend/pressable.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "frontend/pulsing_highlight.h"

namespace commando {

void setPressable(engine::GameObject& object, bool on, std::string_view caller) {
    if (auto* button = object.getComponent<engine::Button>())
        button->interactable = on;
    else
        engine::logError(std::string(caller) + ": " + object.name() + " has no Button");
    // Checked apart from the Button, so one call can log two errors.
    if (auto* pulse = object.getComponent<flasher>())
        pulse->setEnabled(on);
    else
        engine::logError(std::string(caller) + ": " + object.name() + " has no flasher");
}

}  // namespace commando
