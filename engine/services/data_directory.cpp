#include "engine/services/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine {

namespace {

// An environment variable's value, or "" when it is unset.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path homeDirectory() {
    std::string home = environment("HOME");
    if (home.empty()) {
        // No HOME (a service or a stripped environment): the account's home from the user database.
        if (const passwd* account = getpwuid(getuid()); account && account->pw_dir) home = account->pw_dir;
    }
    return home;
}

}  // namespace

std::filesystem::path defaultDataDirectory() {
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the base-directory convention says.
    const std::filesystem::path dataHome = environment("XDG_DATA_HOME");
    if (dataHome.is_absolute()) return dataHome / "commando";
    return homeDirectory() / ".local" / "share" / "commando";
}

}  // namespace engine
