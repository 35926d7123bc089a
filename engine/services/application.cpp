#include "engine/services/application.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <array>
#include <cerrno>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

// Web and store addresses only; nothing that would make the opener run a program or read a file.
bool acceptedAddress(std::string_view address) {
    constexpr std::array<std::string_view, 3> schemes{"http://", "https://", "market://"};
    bool knownScheme = false;
    for (std::string_view scheme : schemes) {
        if (address.substr(0, scheme.size()) == scheme && address.size() > scheme.size()) knownScheme = true;
    }
    if (!knownScheme) return false;
    for (char c : address) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;  // no control characters
    }
    return true;
}

// Starts xdg-open with the address as its only argument, no shell in between. The opener runs as a
// grandchild: the short-lived child exits at once and is reaped here, and the grandchild, adopted by
// init, is never waited for.
bool startSystemOpener(const std::string& address) {
#ifdef __EMSCRIPTEN__
    // In the browser the address opens in a new tab, cut off from the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    return true;
#else
    std::string program = "xdg-open";
    std::string argument = address;
    char* arguments[] = {program.data(), argument.data(), nullptr};

    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(arguments[0], arguments);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace

Application::Application(Configuration configuration) : configuration_(std::move(configuration)) {}

bool Application::openAddress(std::string_view address) {
    openedAddresses_.emplace_back(address);
    logInfo("Opening address: " + std::string(address));
    if (!acceptedAddress(address)) {
        logError("Refused to open address (only http, https and market addresses): " + std::string(address));
        return false;
    }
    if (systemOpener_ && !startSystemOpener(openedAddresses_.back())) {
        logError("Could not start xdg-open for address: " + std::string(address));
    }
    return true;
}

}  // namespace engine
