/*
 * Creates materials, shares them by asset name and turns them into text for fields. Two tables
 * stand behind the names: one maps listed assets to their textures, the other remembers the
 * materials currently alive. Reading a field's text goes through the shared lookup, whereas
 * ownMaterial gives a holder a private clone to change.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/field_list.h"
#include "engine/text/html_color.h"

namespace engine {

std::shared_ptr<Material> Material::create(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
}

namespace {
// A static inside a function is built on first use, so assets can be listed even while other
// globals are still being initialised.
std::map<std::string, std::string, std::less<>>& assetTextures() {
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}
}  // namespace

void Material::listAsset(std::string name, std::string texture) { assetTextures().insert_or_assign(std::move(name), std::move(texture)); }

bool Material::listed(std::string_view name) { return assetTextures().contains(name); }

std::shared_ptr<Material> Material::named(std::string_view name) {
    // Held weakly: an asset nobody holds any more is made afresh the next time it is named.
    static std::map<std::string, std::weak_ptr<Material>, std::less<>> assets;
    auto found = assets.find(name);
    if (found != assets.end())
        if (std::shared_ptr<Material> held = found->second.lock()) return held;
    std::shared_ptr<Material> made = create(std::string(name));
    // The texture is applied only when the material is made, so listing an asset later does not
    // alter one that is still held.
    if (auto listedTexture = assetTextures().find(name); listedTexture != assetTextures().end()) made->mainTexture = listedTexture->second;
    // Replaces the expired entry, if there is one, which a plain insert would leave in place.
    assets.insert_or_assign(std::string(name), made);
    return made;
}

void Material::setTextureOffset(std::string_view property, Vector2 offset) {
    auto found = offsets_.find(property);
    if (found == offsets_.end())
        offsets_.emplace(std::string(property), offset);
    else
        found->second = offset;
}

Vector2 Material::textureOffset(std::string_view property) const {
    auto found = offsets_.find(property);
    return found == offsets_.end() ? Vector2{} : found->second;
}

void Material::setFloat(std::string_view property, float value) {
    auto found = floats_.find(property);
    if (found == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        found->second = value;
}

float Material::getFloat(std::string_view property) const {
    auto found = floats_.find(property);
    return found == floats_.end() ? 0.0f : found->second;
}

bool Material::hasProperty(std::string_view property) const {
    return property == colorProperty || property == mainTextureProperty || offsets_.contains(property) ||
           floats_.contains(property);
}

// Clones only when the slot holds something other than the copy made earlier, so repeated calls
// return the same material. Putting another material in the slot leads to a new clone on the next
// call.
Material* ownMaterial(std::shared_ptr<Material>& slot, std::shared_ptr<Material>& ownCopy) {
    if (!slot) return nullptr;
    if (slot != ownCopy) {
        ownCopy = slot->clone();
        slot = ownCopy;
    }
    return slot.get();
}

std::string assetName(const std::shared_ptr<Material>& material) { return material ? material->name : "none"; }

namespace {

std::string htmlColorText(Color color) {
    auto byte = [](float channel) { return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); };
    // Room for the longest form: the hash sign, eight digits and the closing zero.
    char text[10];
    if (color.a >= 1)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    return text;
}

}  // namespace

std::string materialText(const std::shared_ptr<Material>& material) {
    // White is left out of the text, since reading a bare name sets white again.
    if (!material || material->color == Color::white()) return assetName(material);
    return material->name + ":" + htmlColorText(material->color);
}

bool readMaterialText(std::string_view text, std::shared_ptr<Material>& material) {
    if (text == "none") return material = nullptr, true;
    // Without a colon, rfind gives npos and substr then takes the whole text as the name. In
    // "metal:#FF0000" the name is "metal" and the rest is the colour.
    const std::size_t colon = text.rfind(':');
    const std::string_view name = text.substr(0, colon);
    Color color = Color::white();
    // Checked before anything is assigned, so text that fails leaves the caller's material as it
    // was.
    if (name.empty() || (colon != std::string_view::npos && !parseHtmlColor(text.substr(colon + 1), color))) return false;
    material = Material::named(name);
    // This is the shared material, so everyone holding that name sees the new colour.
    material->color = color;
    return true;
}

void addMaterialField(FieldList& fields, std::string_view name, std::shared_ptr<Material>& material) {
    // Both callbacks refer to the caller's pointer itself, which must outlive the field list's use
    // of them.
    fields.addCustom(
        name, [&material] { return materialText(material); },
        [&material](std::string_view text) { return readMaterialText(text, material); });
}

}  // namespace engine
