/*
 * Converts render settings to and from a JSON block. Reading resets the target, then walks the
 * block's keys and passes values through small checkers that give nothing for a bad value; such a
 * key is reported through fail and the walk goes on. Writing puts out a fixed set of keys. Both
 * directions take the mode names from the same two functions, so a written mode reads back.
 */
#include "engine/scene_file/render_settings_block.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/scene_file/scene_file_writer.h"
#include "engine/text/html_color.h"

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

// These names are part of the file format: reading matches against them, so renaming one makes
// existing files fail on that key.
std::string_view fogModeName(FogMode mode) {
    switch (mode) {
        case FogMode::Linear: return "Linear";
        case FogMode::Exponential: return "Exponential";
        case FogMode::ExponentialSquared: return "ExponentialSquared";
    }
    return "?";
}

std::string_view ambientModeName(AmbientMode mode) {
    switch (mode) {
        case AmbientMode::Skybox: return "Skybox";
        case AmbientMode::Trilight: return "Trilight";
        case AmbientMode::Flat: return "Flat";
    }
    return "?";
}

namespace {

std::optional<float> number(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    // Checked while still a double, because casting a value beyond float's range is undefined:
    // 1e39 is refused here.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

// Text that does not parse falls through to nothing, as does an array of any length but four.
// Array components are not clamped: [2, 0, 0, 1] keeps its red of 2.
std::optional<Color> colour(const json& value) {
    Color c;
    if (value.is_string() && parseHtmlColor(value.get<std::string>(), c)) return c;
    if (value.is_array() && value.size() == 4) {
        float v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            std::optional<float> n = number(value[i]);
            if (!n) return std::nullopt;
            v[i] = *n;
        }
        return Color{v[0], v[1], v[2], v[3]};
    }
    return std::nullopt;
}

// Only the modes the caller lists can be found, so a new mode must be added to that list as well
// as to its name function. The match is case-sensitive.
template <class Mode>
std::optional<Mode> modeNamed(const json& value, std::initializer_list<Mode> modes, std::string_view (*name)(Mode)) {
    if (!value.is_string()) return std::nullopt;
    for (Mode mode : modes)
        if (name(mode) == value.get<std::string>()) return mode;
    return std::nullopt;
}

// Keeps messages short: text of up to 60 characters stays whole, and longer text becomes its first
// 57 and three dots.
std::string shown(const json& value) {
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

}  // namespace

void readRenderSettings(const json& block, RenderSettings& settings,
                        const std::function<void(const std::string& key, const std::string& why)>& fail) {
    // Comes before the check below, so even a block that is no object leaves defaults instead of
    // the previous values.
    settings = RenderSettings{};
    // The empty key stands for the block as a whole.
    if (!block.is_object()) return fail("", "takes {\"fog\": ..., \"skybox\": ...}, not " + shown(block));
    const auto colourKey = [&](const std::string& key, const json& value, Color& into) {
        if (std::optional<Color> c = colour(value)) into = *c;
        else fail(key, "takes a colour (an HTML text or [r, g, b, a]), not " + shown(value));
    };
    const auto distanceKey = [&](const std::string& key, const json& value, float& into) {
        std::optional<float> n = number(value);
        // Fog never thins below nothing: a negative density or distance is no look anyone means.
        if (n && *n >= 0) into = *n;
        else fail(key, "takes a number of 0 or more, not " + shown(value));
    };
    for (auto& [key, value] : block.items()) {
        if (key == "fog") {
            if (value.is_boolean()) settings.fog = value.get<bool>();
            else fail(key, "takes true or false, not " + shown(value));
        } else if (key == "fogMode") {
            auto mode = modeNamed(value, {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared}, fogModeName);
            if (mode) settings.fogMode = *mode;
            else fail(key, "takes Linear, Exponential or ExponentialSquared, not " + shown(value));
        } else if (key == "fogColor") {
            colourKey(key, value, settings.fogColor);
        } else if (key == "fogDensity") {
            distanceKey(key, value, settings.fogDensity);
        } else if (key == "fogStart") {
            distanceKey(key, value, settings.fogStartDistance);
        } else if (key == "fogEnd") {
            distanceKey(key, value, settings.fogEndDistance);
        } else if (key == "ambientMode") {
            auto mode = modeNamed(value, {AmbientMode::Skybox, AmbientMode::Trilight, AmbientMode::Flat}, ambientModeName);
            if (mode) settings.ambientMode = *mode;
            else fail(key, "takes Skybox, Trilight or Flat, not " + shown(value));
        } else if (key == "ambientSky") {
            colourKey(key, value, settings.ambientSkyColor);
        } else if (key == "ambientEquator") {
            colourKey(key, value, settings.ambientEquatorColor);
        } else if (key == "ambientGround") {
            colourKey(key, value, settings.ambientGroundColor);
        } else if (key == "skybox") {
            // The type check must come first, since get<std::string>() throws on a value that is
            // not a string.
            if (!value.is_string() || !readMaterialText(value.get<std::string>(), settings.skybox))
                fail(key, "takes a material (\"NAME\", \"NAME:#RRGGBB\" or \"none\"), not " + shown(value));
        } else {
            // Reported so that a misspelt key such as "fogcolor" is noticed; the remaining keys
            // are still read.
            fail(key, "unknown key");
        }
    }
}

// An ordered_json keeps insertion order, so the keys appear in the order of these lines. They must
// match the keys readRenderSettings() compares, which differ from some field names:
// fogStartDistance is "fogStart".
ordered_json writeRenderSettings(const RenderSettings& settings) {
    ordered_json out;
    out["fog"] = settings.fog;
    out["fogMode"] = std::string(fogModeName(settings.fogMode));
    out["fogColor"] = sceneFileColour(settings.fogColor);
    out["fogDensity"] = sceneFileNumber(settings.fogDensity);
    out["fogStart"] = sceneFileNumber(settings.fogStartDistance);
    out["fogEnd"] = sceneFileNumber(settings.fogEndDistance);
    out["ambientMode"] = std::string(ambientModeName(settings.ambientMode));
    out["ambientSky"] = sceneFileColour(settings.ambientSkyColor);
    out["ambientEquator"] = sceneFileColour(settings.ambientEquatorColor);
    out["ambientGround"] = sceneFileColour(settings.ambientGroundColor);
    out["skybox"] = materialText(settings.skybox);
    return out;
}

}  // namespace engine
