#pragma once

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// Helpers for tests whose fault needs real processes: several at once on one folder, or one that
// the file permissions really apply to.

// Runs body in a forked child whose file permissions are enforced: when the tests run as root, the
// child becomes the unprivileged user "nobody" (uid and gid 65534), for whom folders to be reached
// must be readable by everyone. Returns what body returned (by convention "" when every check
// passed, else what failed), or a line saying how the child ended otherwise.
inline std::string inProcessWithoutPrivileges(const std::function<std::string()>& body) {
    int ends[2];
    if (pipe(ends) != 0) return "cannot make a pipe";
    const pid_t child = fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        close(ends[0]);
        std::string result;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            result = "cannot drop privileges";
        } else {
            result = body();
        }
        const char* data = result.data();
        for (std::size_t left = result.size(); left > 0;) {
            const ssize_t wrote = write(ends[1], data, left);
            if (wrote <= 0) break;
            data += wrote;
            left -= static_cast<std::size_t>(wrote);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string result;
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child process failed: " + result;
    return result;
}

// The commando executable run as a process of its own, its output kept in files of outputFolder.
class CommandoProcess {
public:
    struct Outcome {
        int status;
        std::string out, err;
    };

    CommandoProcess(const std::vector<std::string>& args, const std::filesystem::path& outputFolder, int number)
        : outFile_(outputFolder / ("out" + std::to_string(number))), errFile_(outputFolder / ("err" + std::to_string(number))) {
        std::vector<std::string> words = {COMMANDO_BINARY};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) throw std::runtime_error("cannot start " + words[0]);
    }
    CommandoProcess(const CommandoProcess&) = delete;
    CommandoProcess& operator=(const CommandoProcess&) = delete;
    CommandoProcess(CommandoProcess&& other) noexcept
        : outFile_(std::move(other.outFile_)), errFile_(std::move(other.errFile_)), pid_(other.pid_) {
        other.pid_ = -1;
    }
    ~CommandoProcess() {
        if (pid_ > 0) finish();
    }

    // Waits for the process to end.
    Outcome finish() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outFile_), readFile(errFile_)};
    }

private:
    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path outFile_, errFile_;
    pid_t pid_ = -1;
};
