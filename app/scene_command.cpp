/*
 * Writes scenes of the build out as scene files, and loads given files to count the error lines
 * they cause. Both jobs make an engine::App of their own, echo its error lines to a stream and
 * open scenes in it by hand; no frame is run here. The command line callbacks just store a closure
 * in chosen, so the work starts when that closure is called with its context. A check gets its
 * files through a function that is called once its App exists, so that read errors land in the
 * same log that is counted at the end.
 */
#include "app/scene_command.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>

#include "engine/core/template_library.h"
#include "engine/core/log.h"
#include "engine/scene_file/scene_file_writer.h"
#include "kit/shooter/placement_check.h"
#include "scenes/build_scenes.h"

namespace commando {

namespace {

// Runs without a data folder unless one was named: a check or a dump never touches the player's.
engine::AppOptions sceneRunOptions(const CommandContext& context) {
    // appOptions reports its own trouble on err. Whatever data folder it chose is then overwritten
    // with the one the command line gave, which may be none.
    engine::AppOptions options = context.options.appOptions(context.err);
    options.dataDirectory = context.options.dataDirectory;
    return options;
}

// Enemies, their routes and spawn points where no one can stand: error lines named by the file.
void logPlacementFaults(const std::string& sceneName, const std::string& file) {
    // Faults begin with the scene name the check made up, such as "scene check 2: ". That prefix
    // is swapped for the file's path, and a line about another scene is logged unchanged.
    const std::string prefix = sceneName + ": ";
    for (std::string line : kit::enemyPlacementFaults()) {
        if (line.starts_with(prefix)) line = file + ": " + line.substr(prefix.size());
        engine::logError(line);
    }
}

// Counts from the kept log, so it has to be called after the last step that may log an error.
int errorCount(const engine::Log& log) {
    int count = 0;
    for (const engine::Log::Line& line : log.lines()) count += line.level == engine::Log::Level::Error ? 1 : 0;
    return count;
}

}  // namespace

int dumpScene(engine::AppOptions options, const std::string& name, std::ostream& out, std::ostream& err) {
    engine::App app(std::move(options));
    // The echo holds err by reference and passes on lines of level Error alone.
    app.log().setEcho([&err](const engine::Log::Line& line) {
        if (line.level == engine::Log::Level::Error) err << "error: " << line.text << "\n";
    });
    std::string dumped;
    bool found = false;
    for (BuildScene& scene : buildList(app.configuration())) {
        if (scene.name != name) continue;
        found = true;
        // Written as soon as it is built: what the file gave, before any hook changed it.
        app.scenes().add(scene.name, scene.buildIndex, [build = scene.build, &dumped](engine::Scene& into) {
            build(into);
            dumped = engine::writeSceneFile(into);
        });
        app.scenes().openNow(scene.name);
    }
    if (!found) {
        err << "commando scene dump: the build has no scene \"" << name << "\"\n";
        return 1;
    }
    // Load errors do not change the result: they went to err through the echo, and a scene that
    // was found gives 0.
    out << dumped;
    return 0;
}

namespace {

using ReadFiles = std::function<std::vector<std::shared_ptr<const engine::SceneFile>>()>;

// The check of files that read gives once the check's run exists (their error lines are its own).
int checkFiles(engine::AppOptions options, std::size_t fileCount, const ReadFiles& read, std::ostream& out) {
    engine::App app(std::move(options));
    app.log().setEcho([&out](const engine::Log::Line& line) {
        if (line.level == engine::Log::Level::Error) out << "error: " << line.text << "\n";
    });
    const engine::SceneFileReader reader = sceneFileReader(app.configuration());
    addBuildTemplates(app.configuration());
    app.scenes().add("scene check", -1, [](engine::Scene&) {});
    app.scenes().openNow("scene check");

    // The files are read once and gone over three times: templates, build lists, then scenes. A
    // scene may therefore name a template that comes after it on the command line.
    const std::vector<std::shared_ptr<const engine::SceneFile>> parsed = read();
    for (const auto& file : parsed)
        if (file->isTemplate()) engine::TemplateLibrary::current().add(reader.makeTemplate(file));
    // A build list: each entry names a scene file beside it, of that scene.
    for (const auto& file : parsed) {
        const engine::SceneFile& list = *file;
        if (!list.parsed() || !list.document.is_object() || !list.document.contains("buildList")) continue;
        // Entries are resolved against the list's own folder: a list at a/list.json that names
        // b.json reads a/b.json.
        const std::filesystem::path folder = std::filesystem::path(list.file).parent_path();
        readBuildList(list, [&folder](const std::string& file) { return engine::readSceneFile(folder / file); }, reader);
    }
    // Index -1 belongs to the empty scene above. The first scene file gets index -2 and the name
    // "scene check 2", the next -3 and "scene check 3".
    int index = -2;
    for (const auto& file : parsed) {
        if (file->parsed() && file->document.is_object() && file->document.contains("buildList")) continue;
        if (file->isTemplate()) {
            if (const engine::Template* made = engine::TemplateLibrary::current().find(file->name())) engine::instantiate(*made);
            continue;
        }
        const std::string name = "scene check " + std::to_string(-index);
        // The closure copies the shared pointer, which keeps the parsed file alive for as long as
        // the scene list keeps the closure.
        app.scenes().add(name, index--, [&reader, file](engine::Scene& into) { reader.build(*file, into); });
        app.scenes().openNow(name);
        logPlacementFaults(name, file->file);
    }
    const int errors = errorCount(app.log());
    // fileCount is the number of files asked for, so a missing one counts as checked and also adds
    // an error line.
    out << fileCount << (fileCount == 1 ? " file" : " files") << " checked, " << errors
        << (errors == 1 ? " error line" : " error lines") << "\n";
    return errors == 0 ? 0 : 1;
}

}  // namespace

int checkSceneFiles(engine::AppOptions options, const std::vector<std::filesystem::path>& files, std::ostream& out) {
    return checkFiles(std::move(options), files.size(), [&files] {
        std::vector<std::shared_ptr<const engine::SceneFile>> parsed;
        for (const std::filesystem::path& path : files) {
            std::shared_ptr<const engine::SceneFile> read = engine::readSceneFile(path);
            if (read) parsed.push_back(std::move(read));
            else engine::logError(path.string() + ": cannot be read: there is no such file");
        }
        return parsed;
    }, out);
}

int checkSceneText(engine::AppOptions options, const std::filesystem::path& file, std::string_view text, std::ostream& out) {
    return checkFiles(std::move(options), 1, [&file, text] {
        return std::vector<std::shared_ptr<const engine::SceneFile>>{engine::parseSceneFile(file.string(), text)};
    }, out);
}

void addSceneCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* scene = commando.add_subcommand("scene", "scene files: write a scene of the build as one, check files");
    scene->require_subcommand(1);

    CLI::App* dump = scene->add_subcommand("dump", "write the build's scene NAME, as loaded, as a scene file");
    // The option writes into this string during parsing, after this function has returned. The
    // shared pointer, copied into both closures, keeps it alive until the command runs.
    auto name = std::make_shared<std::string>();
    dump->add_option("NAME", *name, "the scene's name in the build list")->required();
    dump->callback([&chosen, name] {
        chosen = [name](const CommandContext& context) {
            return dumpScene(sceneRunOptions(context), *name, context.out, context.err);
        };
    });

    CLI::App* check = scene->add_subcommand(
        "check", "load scene and template files and print every error line (exit status 1 when there is one)");
    auto files = std::make_shared<std::vector<std::filesystem::path>>();
    check->add_option("FILE", *files, "scene or template files")->required()->type_name("FILE");
    check->callback([&chosen, files] {
        chosen = [files](const CommandContext& context) {
            return checkSceneFiles(sceneRunOptions(context), *files, context.out);
        };
    });
}

}  // namespace commando
