#include "engine/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::create(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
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

Material* ownMaterial(std::shared_ptr<Material>& slot, std::shared_ptr<Material>& ownCopy) {
    if (!slot) return nullptr;
    if (slot != ownCopy) {
        ownCopy = slot->clone();
        slot = ownCopy;
    }
    return slot.get();
}

std::string assetName(const std::shared_ptr<Material>& material) { return material ? material->name : "none"; }

}  // namespace engine
