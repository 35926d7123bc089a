/*
 * Supplies the version string compiled in as COMMANDO_VERSION, or "unknown" when none is defined.
 */
#include "app/replay/build_version.h"

#ifndef COMMANDO_VERSION
#define COMMANDO_VERSION "unknown"
#endif

namespace commando::replay {

const std::string& buildVersion() {
    static const std::string version = COMMANDO_VERSION;
    return version;
}

}  // namespace commando::replay
