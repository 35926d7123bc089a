#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

// A shared look: every renderer that holds the same material shows its changes (a tint, a scrolling
// texture). Properties are named as the shaders name them; "_MainTex" is the main texture.
class Material {
public:
    static constexpr std::string_view mainTextureProperty = "_MainTex";
    static constexpr std::string_view colorProperty = "_Color";

    Material(std::string name, Color color) : name(std::move(name)), color(color) {}
    static std::shared_ptr<Material> create(std::string name, Color color = Color::white());
    // The material asset of that name: every field naming it while one of them holds it gets the
    // same material, so a sky that one script scrolls is the sky another put up.
    static std::shared_ptr<Material> named(std::string_view name);
    // Material assets listed by the game's data: the main texture an asset of that name starts with
    // (a sky's picture, a ground's sand). The table is the process's, filled once at start.
    static void listAsset(std::string name, std::string texture);
    // Whether an asset of that name is listed (a visual naming it shares the asset).
    static bool listed(std::string_view name);
    // A separate copy, for tinting one renderer without touching the others.
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    Color color;
    std::string mainTexture;  // texture name; empty for none

    void setTextureOffset(std::string_view property, Vector2 offset);
    // (0, 0) when never set.
    Vector2 textureOffset(std::string_view property) const;
    void setMainTextureOffset(Vector2 offset) { setTextureOffset(mainTextureProperty, offset); }
    Vector2 mainTextureOffset() const { return textureOffset(mainTextureProperty); }

    void setFloat(std::string_view property, float value);
    // 0 when never set.
    float getFloat(std::string_view property) const;

    // The colour and the main texture always exist; other properties once they are set.
    bool hasProperty(std::string_view property) const;

private:
    std::map<std::string, Vector2, std::less<>> offsets_;
    std::map<std::string, float, std::less<>> floats_;
};

// A renderer's own material: the first call replaces the material in slot (often shared by many
// renderers) by a copy that only this renderer holds, and later calls hand back that copy, so a
// script's changes show on this renderer alone. Once the slot is given another material, the next
// call copies that one. Null when the slot is empty.
Material* ownMaterial(std::shared_ptr<Material>& slot, std::shared_ptr<Material>& ownCopy);

// The material's name, or "none": how fields holding a material read in the inspector.
std::string assetName(const std::shared_ptr<Material>& material);

// A material asset as scene data: "NAME", "NAME:COLOUR" (an HTML colour such as "#40206A"; the
// colour left out when it is white) or "none".
std::string materialText(const std::shared_ptr<Material>& material);
// Reads such a text into material (the asset of that name, given that colour, or none); false when
// the text is neither.
bool readMaterialText(std::string_view text, std::shared_ptr<Material>& material);

class FieldList;
// A field holding a material asset, written "NAME" or "NAME:COLOUR" (an HTML colour such as
// "#40206A"; white when left out), or "none". It reads back the same way, the colour left out when
// it is white.
void addMaterialField(FieldList& fields, std::string_view name, std::shared_ptr<Material>& material);

}  // namespace engine
