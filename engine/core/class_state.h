#pragma once

namespace engine {

// Class-wide (static) state lives for one app run. Each class that has some registers how to put it
// back to its initial values; every new app run calls them all.
bool registerClassReset(void (*reset)());
void resetClassState();

}  // namespace engine
