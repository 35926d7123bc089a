#include "engine/scene_file/scene_file.h"

#include "engine/core/log.h"

namespace engine {

std::string SceneFile::name() const {
    if (!parsed() || !document.is_object()) return {};
    for (const char* key : {"scene", "template"})
        if (auto found = document.find(key); found != document.end() && found->is_string())
            return found->get<std::string>();
    return {};
}

std::shared_ptr<const SceneFile> parseSceneFile(std::string file, std::string_view text) {
    auto parsed = std::make_shared<SceneFile>();
    parsed->file = std::move(file);
    try {
        parsed->document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        parsed->document = nlohmann::json(nlohmann::json::value_t::discarded);
        logError(parsed->file + ": does not parse: " + e.what());
    }
    return parsed;
}

}  // namespace engine
