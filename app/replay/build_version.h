#pragma once

#include <string>

namespace commando::replay {

// The build's version, fixed when the build was configured (the repository's description then): a
// recorded session replays only on the build that made it.
const std::string& buildVersion();

}  // namespace commando::replay
