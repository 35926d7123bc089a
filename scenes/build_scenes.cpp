/*
 * Turns the scene texts compiled into the game into builders that the scene manager can run later.
 * addBuildScenes calls buildList, which registers the templates, finds and parses the list and
 * passes it to readBuildList; there each entry is checked, its file is fetched through the opener,
 * and a builder is made around the parsed result. One reader, made from the component index and
 * the configuration, serves the whole list. A rejected entry costs an error line and that entry
 * alone, and reading goes on with the next.
 */
#include "scenes/build_scenes.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/render/material.h"
#include "scenes/component_index.h"
#include "scenes/scene_resources.h"

namespace commando {

namespace {

constexpr std::string_view buildListPath = "scenes/build_list.json";

// The path must match exactly, folder and extension included. The pointer leads into the table
// that sceneResources() returns by reference, so the caller does not own it.
const SceneResource* resource(std::string_view path) {
    for (const SceneResource& r : sceneResources())
        if (r.path == path) return &r;
    return nullptr;
}

// A build list names files below its own folder: a path that leaves it could name any file.
bool insideListFolder(const std::string& file) {
    const std::filesystem::path path(file);
    // On Windows "C:a.json" has a root name and "/a.json" a root directory though neither is
    // absolute, hence the separate tests.
    if (file.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Whole path parts are compared: "a..b.json" passes, while "sub/../a.json" is refused even
    // though it would end up inside the folder.
    for (const std::filesystem::path& part : path)
        if (part == "..") return false;
    return true;
}

// One entry of the build list, or nothing (and an error line).
std::optional<BuildScene> entry(const nlohmann::json& item, std::size_t index, const engine::SceneFile& list,
                                const SceneFileOpener& open, const engine::SceneFileReader& reader) {
    const std::string where = list.file + ": buildList[" + std::to_string(index) + "]: ";
    // Each contains test must stand before the [] on the same key, because [] on a const json
    // object does not allow a missing key. The index must be a JSON integer: 2 passes, 2.0 and "2"
    // do not.
    if (!item.is_object() || !item.contains("scene") || !item["scene"].is_string() || !item.contains("buildIndex") ||
        !item["buildIndex"].is_number_integer() || !item.contains("file") || !item["file"].is_string()) {
        engine::logError(where + "an entry is {\"scene\": NAME, \"buildIndex\": N, \"file\": FILE}");
        return std::nullopt;
    }
    const std::string file = item["file"].get<std::string>();
    if (!insideListFolder(file)) {
        engine::logError(where + "file: names a file of the scenes folder (a relative path without ..), not " + file);
        return std::nullopt;
    }
    std::shared_ptr<const engine::SceneFile> parsed = open(file);
    if (!parsed) {
        engine::logError(where + "no scene file " + file);
        return std::nullopt;
    }
    BuildScene scene{item["scene"].get<std::string>(), item["buildIndex"].get<int>(), nullptr};
    // The names are compared only when the file parsed. A mismatch is reported but does not drop
    // the entry, which keeps the name given in the list.
    if (parsed->parsed() && parsed->name() != scene.name)
        engine::logError(where + parsed->file + " holds the scene \"" + parsed->name() + "\", not \"" + scene.name + "\"");
    // The builder holds its own copy of the reader and a share of the parsed file, so it can run
    // long after this call, and more than once, without parsing again.
    scene.build = [reader, parsed](engine::Scene& into) { reader.build(*parsed, into); };
    return scene;
}

// The material assets the build list names with their textures: "materials": [{"name": NAME,
// "texture": TEXTURE}, ...] (the sky's pictures, a ground a script scrolls).
void readMaterials(const engine::SceneFile& list) {
    const nlohmann::json& doc = list.document;
    // The materials are optional, so a list without them is no error; a value of the wrong type
    // is.
    if (!doc.contains("materials")) return;
    const nlohmann::json& materials = doc["materials"];
    if (!materials.is_array()) return engine::logError(list.file + ": materials: takes [{\"name\", \"texture\"}, ...]");
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const nlohmann::json& m = materials[i];
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string() || !m.contains("texture") || !m["texture"].is_string()) {
            engine::logError(list.file + ": materials[" + std::to_string(i) + "]: an entry is {\"name\": NAME, \"texture\": TEXTURE}");
            continue;
        }
        engine::Material::listAsset(m["name"].get<std::string>(), m["texture"].get<std::string>());
    }
}

}  // namespace

engine::SceneFileReader sceneFileReader(const engine::Configuration& configuration) {
    // The lambda keeps its own copy of the configuration, so the reader may outlive the caller's
    // object. A name that names() does not list gives no value and never reaches get().
    return engine::SceneFileReader(componentIndex(), [configuration](std::string_view name) -> std::optional<std::string> {
        const auto names = engine::Configuration::names();
        if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
        return configuration.get(name);
    });
}

void addBuildTemplates(const engine::Configuration& configuration) {
    const engine::SceneFileReader reader = sceneFileReader(configuration);
    for (const SceneResource& r : sceneResources())
        if (r.path.starts_with("scenes/templates/"))
            engine::TemplateLibrary::current().add(reader.makeTemplate(engine::parseSceneFile(std::string(r.path), r.text)));
}

std::vector<BuildScene> buildList(const engine::Configuration& configuration) {
    const engine::SceneFileReader reader = sceneFileReader(configuration);
    // Done before the list is read, so the templates are registered even when the list turns out
    // to be missing or bad.
    addBuildTemplates(configuration);

    const SceneResource* list = resource(buildListPath);
    if (!list) {
        engine::logError(std::string(buildListPath) + ": missing from the build");
        return {};
    }
    return readBuildList(*engine::parseSceneFile(std::string(buildListPath), list->text),
                         [](const std::string& file) -> std::shared_ptr<const engine::SceneFile> {
                             // Entries name files from the list's folder, so "loading_demo.json"
                             // is looked up as "scenes/loading_demo.json".
                             const std::string path = "scenes/" + file;
                             const SceneResource* found = resource(path);
                             return found ? engine::parseSceneFile(path, found->text) : nullptr;
                         },
                         reader);
}

std::vector<BuildScene> readBuildList(const engine::SceneFile& list, const SceneFileOpener& open,
                                      const engine::SceneFileReader& reader) {
    std::vector<BuildScene> scenes;
    if (!list.parsed()) return scenes;
    const nlohmann::json& doc = list.document;
    if (!doc.is_object() || !doc.contains("buildList") || !doc["buildList"].is_array()) {
        engine::logError(list.file + ": needs \"buildList\": [{\"scene\", \"buildIndex\", \"file\"}, ...]");
        return scenes;
    }
    readMaterials(list);
    for (std::size_t i = 0; i < doc["buildList"].size(); ++i) {
        std::optional<BuildScene> scene = entry(doc["buildList"][i], i, list, open, reader);
        if (!scene) continue;
        // One scene per name and per index: a second would be loaded in place of the first or never.
        const std::string where = list.file + ": buildList[" + std::to_string(i) + "]: ";
        // Only kept scenes are searched, so a dropped entry reserves nothing. With ("Store", 1),
        // ("Store", 2), ("hut testing", 2), the second is dropped for its name and the third is
        // kept, as index 2 is still free. When both name and index clash, only the name is
        // reported.
        const auto named = std::find_if(scenes.begin(), scenes.end(), [&](const BuildScene& s) { return s.name == scene->name; });
        const auto indexed =
            std::find_if(scenes.begin(), scenes.end(), [&](const BuildScene& s) { return s.buildIndex == scene->buildIndex; });
        if (named != scenes.end())
            engine::logError(where + "scene: \"" + scene->name + "\" is listed twice; the first entry is kept");
        else if (indexed != scenes.end())
            engine::logError(where + "buildIndex: " + std::to_string(scene->buildIndex) + " is listed twice; the first entry is kept");
        else
            scenes.push_back(std::move(*scene));
    }
    return scenes;
}

void addBuildScenes(engine::SceneManager& scenes, const engine::Configuration& configuration) {
    // The loop variable is a non-const reference so that each builder can be moved out of the
    // temporary list instead of copied.
    for (BuildScene& scene : buildList(configuration)) scenes.add(scene.name, scene.buildIndex, std::move(scene.build));
}

}  // namespace commando
