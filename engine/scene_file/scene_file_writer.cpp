/*
 * Turns a live scene into JSON text by walking its object tree depth first from the root objects.
 * Each object becomes a JSON object with its placement, visual, components and children, and each
 * component is asked for its field list, whose values are converted recursively through records
 * and lists. The walk changes nothing and shares only the scene reference, which decides whether a
 * referenced object can be written as a path. Keys land in the file in the order the code assigns
 * them, because ordered_json keeps insertion order.
 */
#include "engine/scene_file/scene_file_writer.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_list.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene_file/render_settings_block.h"
#include "engine/text/format.h"
#include "engine/text/html_color.h"

namespace engine {

using nlohmann::ordered_json;

namespace {
// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. There is no clamping, so a channel
// above 1 gives more than 255; sceneFileColour masks that and then notices the mismatch.
int byte(float channel) { return static_cast<int>(channel * 255.0f + 0.5f); }
}  // namespace

// Goes through the shortest text because a float widened directly to double would print its extra
// digits: 0.1f would come out as 0.10000000149011612 instead of 0.1.
ordered_json sceneFileNumber(float value) { return std::strtod(shortestFloat(value).c_str(), nullptr); }

ordered_json sceneFileColour(Color c) {
    // Exactly enough for '#', eight hex digits and the terminating zero; the masks below keep each
    // channel to two digits.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r) & 0xFF, byte(c.g) & 0xFF, byte(c.b) & 0xFF,
                  byte(c.a) & 0xFF);
    Color back;
    // The text is kept only if parsing it gives the same colour. A channel of 0.3 becomes 4D,
    // which is 77/255 or about 0.302, so that colour falls through to the array. So does a channel
    // of 1.5, which is masked from 383 down to 7F.
    if (parseHtmlColor(text, back) && back == c) return std::string(text);
    return ordered_json::array({sceneFileNumber(c.r), sceneFileNumber(c.g), sceneFileNumber(c.b), sceneFileNumber(c.a)});
}

namespace {

ordered_json number(float value) { return sceneFileNumber(value); }
ordered_json colour(Color c) { return sceneFileColour(c); }

ordered_json vector(Vector3 v) { return ordered_json::array({number(v.x), number(v.y), number(v.z)}); }

// Names from the scene's root down to the object; nothing when it is not in this scene.
std::optional<std::string> pathOf(const GameObject* object, const Scene& scene) {
    if (!object || object->scene() != &scene) return std::nullopt;
    std::string path = object->name();
    // Grows from the object upwards, each parent put in front: "Gun", then "Hand/Gun", then
    // "Player/Hand/Gun".
    for (const GameObject* up = object->parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

// Keeps a reference to the scene and no other state, so one writer serves all roots but must not
// outlive the scene.
class Writer {
public:
    explicit Writer(const Scene& scene) : scene_(scene) {}

    ordered_json object(const GameObject& o) const {
        ordered_json out;
        out["name"] = o.name();
        if (o.tag() != "Untagged") out["tag"] = o.tag();
        if (o.layer() != 0) out["layer"] = o.layer();
        if (!o.activeSelf()) out["active"] = false;
        ordered_json placement = transform(o.transform());
        if (!placement.empty()) out["transform"] = std::move(placement);
        const MeshRenderer* visual = o.getComponent<MeshRenderer>();
        if (visual) out["visual"] = visualOf(*visual);
        ordered_json components = ordered_json::array();
        for (const auto& c : o.components()) {
            // Only the renderer already written as the visual is skipped; a further mesh renderer
            // on the same object is written as an ordinary component.
            if (!c->alive() || c.get() == visual) continue;
            components.push_back(component(*c));
        }
        if (!components.empty()) out["components"] = std::move(components);
        ordered_json children = ordered_json::array();
        // An object waiting to be destroyed is left out together with everything below it, since
        // the recursion never enters it.
        for (const GameObject* child : o.children())
            if (child->alive() && !child->destroyRequested()) children.push_back(object(*child));
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }

private:
    // Parts at their default are left out; when all three are, the result is an empty object and
    // the caller drops the "transform" key.
    static ordered_json transform(const Transform& t) {
        ordered_json out = ordered_json::object();
        if (t.localPosition() != Vector3{}) out["position"] = vector(t.localPosition());
        const Quaternion rotation = t.localRotation();
        if (rotation != Quaternion::identity()) {
            const Vector3 euler = rotation.eulerAngles();
            // The angles are rounded exactly as the file will hold them, so the comparison below
            // tests what a reader would get and not the unrounded angles.
            const Vector3 written{static_cast<float>(number(euler.x)), static_cast<float>(number(euler.y)),
                                  static_cast<float>(number(euler.z))};
            if (Quaternion::euler(written).normalized() == rotation) out["rotation"] = vector(euler);
            else out["rotation"] = {number(rotation.x), number(rotation.y), number(rotation.z), number(rotation.w)};
        }
        if (t.localScale() != Vector3::one()) out["scale"] = vector(t.localScale());
        return out;
    }

    // Unlike the transform, shape and size are written even at their defaults. Without a material
    // the material, colour and texture keys are all absent.
    static ordered_json visualOf(const MeshRenderer& renderer) {
        ordered_json out;
        out["shape"] = std::string(shapeName(renderer.shape));
        out["size"] = vector(renderer.size);
        if (!renderer.model.empty()) out["model"] = renderer.model;
        if (renderer.material) {
            out["material"] = renderer.material->name;
            out["color"] = colour(renderer.material->color);
            if (!renderer.material->mainTexture.empty()) out["texture"] = renderer.material->mainTexture;
        }
        return out;
    }

    ordered_json component(Component& c) const {
        ordered_json out;
        out["class"] = std::string(c.typeName());
        if (!c.enabled()) out["enabled"] = false;
        FieldList fields;
        c.listFields(fields);
        ordered_json values = ordered_json::object();
        for (const Field& f : fields.fields())
            if (std::optional<ordered_json> v = value(f)) values[f.name] = std::move(*v);
        if (!values.empty()) out["fields"] = std::move(values);
        return out;
    }

    static std::optional<ordered_json> leaf(const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Bool: return ordered_json(v.asInt() != 0);
            case Value::Kind::Integer: return ordered_json(v.asInt());
            case Value::Kind::Float: return number(v.asFloat());
            case Value::Kind::Text: return ordered_json(v.asString());
            case Value::Kind::Vector: return vector(v.asVector3());
            case Value::Kind::Colour: return colour(v.asColor());
            // Nothing, as opposed to a JSON null: the caller then leaves the key out altogether.
            case Value::Kind::None: return std::nullopt;
        }
        return std::nullopt;
    }

    // An event's calls bound by scene data; nothing when there are none. A call whose target is gone
    // or outside the scene is dropped: it could not be read back.
    std::optional<ordered_json> calls(const Field& f) const {
        ordered_json out = ordered_json::array();
        for (const EventBinding& binding : f.bindings()) {
            std::optional<std::string> path = pathOf(binding.target.get(), scene_);
            if (!path) continue;
            ordered_json call;
            call["target"] = *path;
            call["call"] = binding.call;
            if (binding.argument)
                if (std::optional<ordered_json> argument = leaf(*binding.argument)) call["argument"] = std::move(*argument);
            out.push_back(std::move(call));
        }
        if (out.empty()) return std::nullopt;
        return out;
    }

    // A field's value as scene data; nothing for what a scene file cannot set.
    std::optional<ordered_json> value(const Field& f) const {
        switch (f.kind) {
            case FieldKind::Leaf:
                // Tested before writable(), so an event field is written through its bindings
                // whether or not it counts as writable.
                if (f.bindings) return calls(f);
                if (!f.writable()) return std::nullopt;
                return leaf(f.get());
            case FieldKind::Object: {
                if (!f.point) return std::nullopt;
                std::optional<std::string> path = pathOf(f.object(), scene_);
                // A reference that is empty or leads outside the scene still keeps its key, with
                // null as value; only a field without point is omitted.
                return path ? ordered_json(*path) : ordered_json(nullptr);
            }
            case FieldKind::Component: {
                if (!f.aim) return std::nullopt;
                const Component* target = f.component();
                std::optional<std::string> path = target ? pathOf(&target->gameObject(), scene_) : std::nullopt;
                if (!path) return ordered_json(nullptr);
                // Each inner pair starts with a string, so nlohmann builds an object here and not
                // an array of arrays.
                return ordered_json{{"path", *path}, {"component", std::string(target->typeName())}};
            }
            case FieldKind::Record: {
                // Members go through value() again, so records may nest; one with no writable
                // members becomes {} and is not dropped.
                FieldList members;
                f.members(members);
                ordered_json out = ordered_json::object();
                for (const Field& m : members.fields())
                    if (std::optional<ordered_json> v = value(m)) out[m.name] = std::move(*v);
                return out;
            }
            case FieldKind::List: {
                if (!f.resize) return std::nullopt;
                ordered_json out = ordered_json::array();
                for (int i = 0, n = f.count(); i < n; ++i) {
                    std::optional<ordered_json> v = value(f.element(i));
                    // An element without a value is held by null so that later ones keep their
                    // index: three elements with an unwritable second give [a, null, c].
                    out.push_back(v ? std::move(*v) : ordered_json(nullptr));
                }
                return out;
            }
        }
        return std::nullopt;
    }

    const Scene& scene_;
};

}  // namespace

std::string writeSceneFile(const Scene& scene) {
    ordered_json out;
    out["scene"] = scene.name();
    // Taken from the current global settings and not from the scene argument, so the scene's own
    // settings must be the current ones when this is called.
    out["renderSettings"] = writeRenderSettings(RenderSettings::current());
    ordered_json objects = ordered_json::array();
    Writer writer(scene);
    for (const GameObject* root : scene.rootObjects())
        if (root->alive() && !root->destroyRequested()) objects.push_back(writer.object(*root));
    out["objects"] = std::move(objects);
    // dump throws if a string is not valid UTF-8, its default strict handling, and then no text is
    // returned.
    return out.dump(2) + "\n";
}

}  // namespace engine
