#pragma once

namespace commando {

// The player's stored sound choice ("Sound"): on unless it is stored as 0, so a device that has never
// chosen starts with sound on.
bool soundChosenOn();
// Sets the listener volume to the stored choice: 1 with sound on, 0 with it off.
void applySoundChoice();

}  // namespace commando
