/*
 * Turns the text of a scene or template file into a shared, constant JSON document. readSceneFile
 * loads the text within the size limit and hands it to parseSceneFile. A failed read or parse is
 * logged and leaves a discarded document, so callers test parsed() instead of catching exceptions.
 * Null is returned just for a path with nothing at it.
 */
#include "engine/scene_file/scene_file.h"

#include "engine/core/log.h"
#include "engine/services/regular_file.h"

namespace engine {

namespace {

// Thrown out of the parser where a file nests too deep.
struct TooDeep {};

std::shared_ptr<SceneFile> discarded(std::string file) {
    auto made = std::make_shared<SceneFile>();
    made->file = std::move(file);
    made->document = nlohmann::json(nlohmann::json::value_t::discarded);
    return made;
}

}  // namespace

std::string SceneFile::name() const {
    if (!parsed() || !document.is_object()) return {};
    // "scene" is tried first, so a file with both keys goes by its scene name. A key whose value
    // is not a text is passed over.
    for (const char* key : {"scene", "template"})
        if (auto found = document.find(key); found != document.end() && found->is_string())
            return found->get<std::string>();
    return {};
}

std::shared_ptr<const SceneFile> parseSceneFile(std::string file, std::string_view text) {
    // The depth is checked as the parser goes, before the document is built.
    const nlohmann::json::parser_callback_t depthLimit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost list or record arrives with depth 0, so 256 nested levels pass and the
        // 257th throws, which ends the parse at once.
        if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
            depth >= sceneFileDepthLimit)
            throw TooDeep{};
        return true;
    };
    auto parsed = std::make_shared<SceneFile>();
    parsed->file = std::move(file);
    try {
        parsed->document = nlohmann::json::parse(text, depthLimit);
    } catch (const nlohmann::json::exception& e) {
        // Not JSON, or a number too large for a double (out_of_range).
        parsed->document = nlohmann::json(nlohmann::json::value_t::discarded);
        logError(parsed->file + ": does not parse: " + e.what());
    } catch (const TooDeep&) {
        parsed->document = nlohmann::json(nlohmann::json::value_t::discarded);
        logError(parsed->file + ": does not parse: it nests deeper than " + std::to_string(sceneFileDepthLimit) + " levels");
    }
    return parsed;
}

std::shared_ptr<const SceneFile> readSceneFile(const std::filesystem::path& path) {
    std::string text, problem;
    switch (readRegularFile(path, text, problem, sceneFileSizeLimit)) {
        case FileRead::Missing: return nullptr;
        case FileRead::Failed: logError(path.string() + ": cannot be read: " + problem); return discarded(path.string());
        case FileRead::Read: break;
    }
    return parseSceneFile(path.string(), text);
}

}  // namespace engine
