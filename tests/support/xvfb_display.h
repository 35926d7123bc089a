#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define COMMANDO_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define COMMANDO_LSAN 1
#endif
#endif

extern char** environ;

// While one lives, what this thread allocates is left out of the leak check of sanitizer builds: the
// system's graphics stack (SDL's D-Bus connection, Mesa's shader compiler) keeps memory to the end
// of the process on purpose, and that is not a leak of ours.
class SystemGraphicsAllocations {
public:
    SystemGraphicsAllocations() {
#ifdef COMMANDO_LSAN
        __lsan_disable();
#endif
    }
    ~SystemGraphicsAllocations() {
#ifdef COMMANDO_LSAN
        __lsan_enable();
#endif
    }
    SystemGraphicsAllocations(const SystemGraphicsAllocations&) = delete;
    SystemGraphicsAllocations& operator=(const SystemGraphicsAllocations&) = delete;
};

// A virtual X display (Xvfb) for the window tests, started on a free display number and stopped at the
// end; DISPLAY points at it meanwhile. ready() is false, with why(), when Xvfb cannot start here.
class XvfbDisplay {
public:
    explicit XvfbDisplay(int width = 1280, int height = 720) {
        int fds[2];
        if (pipe(fds) != 0) {
            why_ = "no pipe";
            return;
        }
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int spawned = posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ);
        close(fds[1]);
        if (spawned != 0) {
            pid_ = 0;
            close(fds[0]);
            why_ = "Xvfb is not installed";
            return;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            why_ = "Xvfb did not start within 10 s";
            return;
        }
        display_ = ":" + number;
        const char* previous = getenv("DISPLAY");
        if (previous) previous_ = previous, hadPrevious_ = true;
        setenv("DISPLAY", display_.c_str(), 1);
        // SDL must use X11 under the virtual display, never a Wayland compositor of the machine.
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~XvfbDisplay() {
        if (!display_.empty()) {
            if (hadPrevious_) setenv("DISPLAY", previous_.c_str(), 1);
            else unsetenv("DISPLAY");
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return !display_.empty(); }
    const std::string& why() const { return why_; }
    const std::string& display() const { return display_; }

private:
    SystemGraphicsAllocations graphics_;
    pid_t pid_ = 0;
    std::string display_, why_, previous_;
    bool hadPrevious_ = false;
};

// Skips the test, with a line saying so, when no virtual display can start.
#define REQUIRE_XVFB(display) \
    if (!(display).ready()) GTEST_SKIP() << "Xvfb cannot start here (" << (display).why() << "); window test skipped"
