#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/window/asset_folder.h"

namespace {

using commando::window::assetFileName;

// The fields of scene files that name a picture: a widget's sprite, a material's or a particle
// system's texture, the mission cards' pictures.
bool namesPicture(const std::string& field) { return field == "sprite" || field == "texture" || field == "mainTexture"; }
bool namesPictures(const std::string& field) { return field == "levelImages"; }

void collect(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_object()) {
        for (const auto& [field, inner] : value.items()) {
            if (namesPicture(field) && inner.is_string() && !inner.get<std::string>().empty()) names.insert(inner.get<std::string>());
            if (namesPictures(field) && inner.is_array())
                for (const auto& name : inner)
                    if (name.is_string()) names.insert(name.get<std::string>());
            collect(inner, names);
        }
    } else if (value.is_array()) {
        for (const auto& inner : value) collect(inner, names);
    }
}

// A picture a scene names but the textures lack is drawn as a plain rectangle (the mission cards
// were blank but for the first): every name has its file.
TEST(ScenePictures, EveryPictureTheScenesNameHasItsFile) {
    std::optional<std::filesystem::path> folder = commando::window::findAssetFolder("textures");
    ASSERT_TRUE(folder);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(COMMANDO_SOURCE_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        collect(nlohmann::json::parse(in), names);
    }
    for (const std::string& name : names)
        EXPECT_TRUE(std::filesystem::exists(*folder / assetFileName(name, ".png"))) << "\"" << name << "\" has no " << assetFileName(name, ".png");
    EXPECT_GE(names.size(), 30u) << "the icons, the mission pictures, the surfaces and the skies";
}

}  // namespace
