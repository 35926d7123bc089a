#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "engine/run/app.h"

namespace commando {

// Writes the build's scene of that name, as loaded (before any of its hooks run), back as a scene
// file on out. Returns 0, or 1 (a line on err) when the build has no such scene; the load's error
// lines go to err.
int dumpScene(engine::AppOptions options, const std::string& name, std::ostream& out, std::ostream& err);

// Loads each scene or template file (templates first, so the scenes can name them; the build's own
// templates are known too), checks a build list file's entries against the files beside it, and
// prints every error line on out, then a summary line. Returns 0, or 1 when there was any error line.
int checkSceneFiles(engine::AppOptions options, const std::vector<std::filesystem::path>& files, std::ostream& out);

// The same check of one file's text, named file (build list entries are looked for beside it).
int checkSceneText(engine::AppOptions options, const std::filesystem::path& file, std::string_view text, std::ostream& out);

// `commando scene dump NAME` and `commando scene check FILE...`.
void addSceneCommand(CLI::App& commando, CommandRun& chosen);

}  // namespace commando
