#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's log: ordinary and error lines, kept in order for tests and the runner.
class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };
    using Echo = std::function<void(const Line&)>;

    void info(std::string_view text);
    void error(std::string_view text);

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

    // Every new line is also handed to the echo (the app prints them).
    void setEcho(Echo echo) { echo_ = std::move(echo); }

    // The log of the running app. Outside a run it is a process-wide log: lines written before a run
    // exists (reading the configuration, the command line) are kept, not lost. The log is the one
    // piece of run state with a stand-in; every other accessor throws NoCurrentRun outside a run.
    static Log& current();

private:
    void add(Level level, std::string_view text);

    std::vector<Line> lines_;
    Echo echo_;
};

// The app run installs its log here; null restores the fallback log.
void setCurrentLog(Log* log);

// Shorthands for the current app's log.
void logInfo(std::string_view text);
void logError(std::string_view text);

}  // namespace engine
