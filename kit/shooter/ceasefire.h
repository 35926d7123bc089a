#pragma once

namespace kit {

// Ends the fight of the running scene once its mission is over, won or lost: every enemy spawner
// (active or not) stops for good, every enemy holds its fire, the player and the allies take no
// more damage, and the player rig stands and takes no more controls.
void ceasefire();

}  // namespace kit
