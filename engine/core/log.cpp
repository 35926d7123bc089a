/*
 * Appends each line to a list and then hands it to the echo, if one is set. The free functions
 * write to whichever log is installed when they are called.
 */
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

namespace {
Log fallbackLog;
Log* currentLog = &fallbackLog;
}  // namespace

void Log::info(std::string_view text) { add(Level::Info, text); }
void Log::error(std::string_view text) { add(Level::Error, text); }

void Log::add(Level level, std::string_view text) {
    lines_.push_back(Line{level, std::string(text)});
    if (echo_) echo_(lines_.back());
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

// Compares whole lines and ignores the level: with "ab" and "a" logged, asking for "a" gives 1.
int Log::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& line) { return line.text == text; }));
}

Log& Log::current() { return *currentLog; }

void setCurrentLog(Log* log) { currentLog = log ? log : &fallbackLog; }

void logInfo(std::string_view text) { Log::current().info(text); }
void logError(std::string_view text) { Log::current().error(text); }

}  // namespace engine
