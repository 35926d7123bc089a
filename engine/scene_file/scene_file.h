#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A scene or template file, parsed once. A scene file is
//   {"scene": "NAME", "renderSettings": {...}, "objects": [OBJECT...]}
// (its look: fog, ambient light and sky, see render_settings_block.h; left out, the defaults)
// and a template file {"template": "NAME", "objects": [OBJECT]} (one root: each copy is built from it).
// An OBJECT is
//   {"name": "Canvas", "tag": "Player", "layer": 5, "active": false,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w], "scale": [x, y, z]},
//    "visual": {"shape": "Box", "size": [x, y, z], "material": "Crate", "color": "#8B4513"},
//    "components": [{"class": "Button", "enabled": false, "fields": {"rect": {"x": 540, ...}}}],
//    "children": [OBJECT...]}
// where everything but the name may be left out (defaults: untagged, layer 0, active, no offset, no
// visual). Field values: numbers, true/false, texts, [x, y, z] for vectors, HTML texts ("#FF8800",
// "red") or [r, g, b, a] for colours, JSON objects for records, arrays for lists, a template's name
// for a template, {"config": "NAME"} for a value of the configuration, and for references a path of
// object names from a root of the same file ("Canvas/PlayButton"), or {"path": "Canvas/PlayButton",
// "component": "Button"} to name the component's class; null is an empty reference.
// An event (a Button's "onClick", the "onValueChanged" of a Toggle or a Slider) takes a list of calls,
// run in order and resolved like references:
//   [{"target": "Canvas/Shop", "call": "GameObject.SetActive", "argument": true},
//    {"target": "Store", "call": "StoreManager.Buy", "argument": 3}]
// where "call" is "Class.Operation", one of the public operations the target's component of that
// class lists, or "GameObject.SetActive" (true or false). "argument" is the operation's one
// parameter; left out, an operation that takes the event's value (true or false for a toggle, a
// number for a slider) is given the new value. A call whose target is gone is dropped.
// An object entry with "template": "player rig" is a copy of that template (from scenes/templates/),
// keeping the entry's name; the entry's other keys apply on top, and
//   "overrides": [{"object": "Camera/Gun", "class": "Weapon", "fields": {"damage": 30}}]
// sets fields of components inside the copy ("object" is a path below it; "" or left out is the copy
// itself). Paths in the scene, in overrides too, reach the copy's objects ("Player/Camera"); paths
// inside a template file start at the template's own root. A scene written back holds its copies as
// plain objects.
struct SceneFile {
    std::string file;          // where the text came from, for error lines
    nlohmann::json document;   // discarded when the text did not parse

    bool parsed() const { return !document.is_discarded(); }
    bool isTemplate() const { return parsed() && document.is_object() && document.contains("template"); }
    // The scene's or the template's name ("" when the file has none).
    std::string name() const;
};

// How deep a file's lists and records may nest: a level's data needs a few dozen levels, and each
// level costs stack when the file is built.
constexpr int sceneFileDepthLimit = 256;
// The largest scene file read: a level's data is far smaller.
constexpr std::size_t sceneFileSizeLimit = 64 * 1024 * 1024;

// Parses a file's text; a text that is not JSON (a number out of range too), or nests deeper than
// sceneFileDepthLimit, gives an error line naming the file and a file that reads as discarded (it
// then builds nothing).
std::shared_ptr<const SceneFile> parseSceneFile(std::string file, std::string_view text);

// Reads and parses a scene file from the disk. Null when nothing is at that path; a folder, a
// device, a FIFO, a file over sceneFileSizeLimit or a read error gives an error line "PATH: cannot be
// read: why" and a file that reads as discarded.
std::shared_ptr<const SceneFile> readSceneFile(const std::filesystem::path& path);

}  // namespace engine
