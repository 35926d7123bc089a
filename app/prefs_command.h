#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// `commando prefs ...`: reads and edits the stored settings in dataDir from the command line.
// args are the words after "prefs". Returns the exit status: 0 done, 1 the settings could not be
// read or saved, 2 a bad command line (one line on err starting "commando prefs: ").
int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err);
