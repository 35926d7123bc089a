#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

// Runs a command (xdotool with the events of a test) as its own process; stops it at the end when it
// is still running.
class Command {
public:
    explicit Command(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    }
    ~Command() {
        if (pid_ > 0 && !finished()) {
            kill(pid_, SIGTERM);
            waitpid(pid_, &status_, 0);
        }
    }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool started() const { return pid_ > 0; }
    bool finished() {
        if (done_) return true;
        if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
        return done_;
    }
    bool succeeded() const { return done_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

private:
    pid_t pid_ = 0;
    int status_ = 0;
    bool done_ = false;
};
