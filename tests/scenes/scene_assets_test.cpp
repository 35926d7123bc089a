#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/scene_resources.h"

namespace {

const std::filesystem::path assets = std::filesystem::path(COMMANDO_SOURCE_DIR) / "assets";

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t little32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// What is wrong with the asset file at path, or "" when it starts as a whole file of its kind.
std::string fault(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) return "missing";
    const std::string bytes = readAll(path);
    if (path.extension() == ".glb") {
        if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0 || little32(bytes, 4) != 2) return "not glTF 2.0";
        if (little32(bytes, 8) != bytes.size()) return "cut short or padded";
    } else if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return "not a PNG";
    }
    return "";
}

struct Named {
    std::string file;  // the scene or template file
    std::string object;
    std::filesystem::path asset;
};

void collect(const nlohmann::json& objects, const std::string& file, std::vector<Named>& out) {
    if (!objects.is_array()) return;
    for (const nlohmann::json& object : objects) {
        const std::string name = object.value("name", "");
        if (auto visual = object.find("visual"); visual != object.end() && visual->is_object()) {
            if (visual->contains("model"))
                out.push_back({file, name, assets / "models" / ((*visual)["model"].get<std::string>() + ".glb")});
            if (visual->contains("texture"))
                out.push_back({file, name, assets / "textures" / ((*visual)["texture"].get<std::string>() + ".png")});
        }
        if (object.contains("children")) collect(object["children"], file, out);
    }
}

// Every model and texture a scene's or template's visual names is a file of assets/ that is whole:
// a misspelt name or a damaged file would leave the object drawn as its plain primitive.
TEST(SceneAssets, EveryModelAndTextureAVisualNamesIsAWholeFile) {
    std::vector<Named> named;
    for (const commando::SceneResource& resource : commando::sceneResources()) {
        const nlohmann::json doc = nlohmann::json::parse(resource.text, nullptr, false);
        if (doc.is_object() && doc.contains("objects")) collect(doc["objects"], std::string(resource.path), named);
    }
    ASSERT_FALSE(named.empty()) << "no visual names a model or a texture";
    for (const Named& n : named)
        EXPECT_EQ(fault(n.asset), "") << n.file << ": " << n.object << " names " << n.asset.string();
}

}  // namespace
