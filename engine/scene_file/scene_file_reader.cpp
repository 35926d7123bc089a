/*
 * Builds game objects from a parsed scene or template file. Both entry points, build for a whole
 * scene and buildCopy for one template copy, run a Build that checks the top level, makes and
 * fills the objects from the root down, and only then resolves references and event calls, since
 * those may name objects further on in the file. A mistake in the file is logged and counted, and
 * the work goes on with the next part. Templates nest by buildCopy running again inside fill, and
 * the shared list of files being copied stops a template that contains itself.
 */
#include "engine/scene_file/scene_file_reader.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_set>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/field_list.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene_file/render_settings_block.h"
#include "engine/text/html_color.h"

namespace engine {

using nlohmann::json;

namespace {

// Quotes the offending JSON in an error line, on one line and at most 60 bytes long: a longer dump
// is cut to 57 bytes plus three dots.
std::string describe(const json& value) {
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// The wording fits after "takes" or "needs an argument:" in the error lines of apply and bindOne.
std::string_view kindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Bool: return "true or false";
        case Value::Kind::Integer: return "a whole number";
        case Value::Kind::Float: return "a number";
        case Value::Kind::Text: return "a text";
        case Value::Kind::Vector: return "a vector [x, y, z]";
        case Value::Kind::Colour: return "a colour (an HTML text or [r, g, b, a])";
        case Value::Kind::None: break;
    }
    return "nothing";
}

// A JSON number as a float; nothing when it is not a number or lies outside the float range (a
// cast would be undefined).
std::optional<float> single(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    // The test comes before the cast: 1e39 is a valid double but lies above the largest float,
    // about 3.4e38, and gives nothing. A very small number such as 1e-50 passes and becomes 0.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

// Succeeds only for an array of exactly count numbers that each fit a float. On failure out may be
// partly written: [1, 2, "x"] sets two values and then returns false, so callers read out only
// after true.
bool numbers(const json& value, std::size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<float> v = single(value[i]);
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}

// Fields of the engine's components whose values outside a range no level designer means: the
// components would take them (a negative mass pulls bodies in, a far clip plane below 0 shows
// nothing), so a file that gives one gets an error line instead.
struct Bound {
    std::string_view field;  // "Class.field"
    bool zeroAllowed;        // 0 or more; else above 0
};
// The names are compared with the whole place text that apply receives, which is the class name, a
// dot and the field name. A new entry must be spelled the same way, and it then holds for added
// components and for overrides alike.
constexpr Bound bounds[] = {
    {"Rigidbody.mass", true},
    {"AudioSource.volume", true},
    {"Camera.farClipPlane", false},
};

// What is wrong with a number for a bounded field, or nothing. Checked on the file's own number,
// so that a far clip plane of -1e308 is told as below 0, not as outside the float range.
std::optional<std::string> outOfBounds(std::string_view where, const json& value) {
    // A value that is not a number is left to leafValue, so that the error line speaks of the
    // wrong type and not of a range.
    if (!value.is_number()) return std::nullopt;
    for (const Bound& bound : bounds) {
        if (bound.field != where) continue;
        const double v = value.get<double>();
        // For example, 0 passes for "Rigidbody.mass" but gives "must be above 0" for
        // "Camera.farClipPlane".
        if (bound.zeroAllowed ? v >= 0 : v > 0) return std::nullopt;
        return bound.zeroAllowed ? "must be 0 or more" : "must be above 0";
    }
    return std::nullopt;
}

// A JSON value as a leaf of that kind; nothing when its JSON type does not fit.
std::optional<Value> leafValue(Value::Kind kind, const json& value) {
    switch (kind) {
        case Value::Kind::Bool:
            if (value.is_boolean()) return Value(value.get<bool>());
            break;
        case Value::Kind::Integer:
            // A number written with a fraction or an exponent is stored as floating point, so 3.0
            // is refused here although it is whole.
            if (value.is_number_integer()) {
                const std::int64_t n = value.get<std::int64_t>();
                // Numbers above the signed 64-bit range are stored unsigned and would wrap when
                // read as signed: 18446744073709551615 would become -1 and pass the range test
                // below. The unsigned test catches them first.
                if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<int>::max()) break;
                if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) break;
                return Value(static_cast<int>(n));
            }
            break;
        case Value::Kind::Float:
            // Whole numbers are taken too, so both 5 and 5.5 fit a number field.
            if (std::optional<float> v = single(value)) return Value(*v);
            break;
        case Value::Kind::Text:
            if (value.is_string()) return Value(value.get<std::string>());
            break;
        case Value::Kind::Vector: {
            float v[3];
            if (numbers(value, 3, v)) return Value(Vector3{v[0], v[1], v[2]});
            // A text is handed on unread as a text value. Whether it means anything as a vector is
            // for the receiver to say; in apply a refusal by assign becomes an error line.
            if (value.is_string()) return Value(value.get<std::string>());
            break;
        }
        case Value::Kind::Colour: {
            float v[4];
            // All four numbers are needed: [1, 0, 0] fails the count, is no text either, and so
            // gives nothing.
            if (numbers(value, 4, v)) return Value(Color{v[0], v[1], v[2], v[3]});
            Color c;
            if (value.is_string() && parseHtmlColor(value.get<std::string>(), c)) return Value(c);
            break;
        }
        case Value::Kind::None: break;
    }
    return std::nullopt;
}

}  // namespace

// One load of one file: the objects made so far and the references waiting for them.
class SceneFileReader::Build {
public:
    Build(const SceneFileReader& reader, const SceneFile& file) : reader_(reader), file_(file) {}

    // Checks the file's top level; the objects to build, or nothing.
    const json* objects(const char* kindKey) {
        const json& doc = file_.document;
        if (!file_.parsed()) {
            ++errors_;  // the parse already said why
            return nullptr;
        }
        // The tests must stay in this order, because [] on a constant JSON object requires the key
        // to exist.
        if (!doc.is_object() || !doc.contains(kindKey) || !doc[kindKey].is_string()) {
            fail("", "", std::string("is not a ") + (std::string_view(kindKey) == "scene" ? "scene" : "template") +
                             " file: it needs \"" + kindKey + "\": \"NAME\"");
            return nullptr;
        }
        // An unknown key is counted as an error but does not stop the build. "renderSettings" is
        // known in a scene file and unknown in a template file.
        for (auto& [key, value] : doc.items())
            if (key != kindKey && key != "objects" && !(key == "renderSettings" && isScene(kindKey)))
                fail("", key, "unknown key");
        auto found = doc.find("objects");
        // A file without the list is no error by itself: the callers take the null as nothing to
        // build and return the count so far.
        if (found == doc.end()) return nullptr;
        if (!found->is_array()) {
            fail("", "objects", "takes a list of objects, not " + describe(*found));
            return nullptr;
        }
        return &*found;
    }

    static bool isScene(const char* kindKey) { return std::string_view(kindKey) == "scene"; }

    // A scene's look: the file's block over the defaults, so that none is kept from the scene before.
    void renderSettings() {
        const json& doc = file_.document;
        // A missing block is read as an empty record, so readRenderSettings runs for it as well.
        // It is static because the reader takes a reference to one or the other.
        static const json none = json::object();
        auto found = doc.find("renderSettings");
        readRenderSettings(found == doc.end() ? none : *found, RenderSettings::current(),
                           [this](const std::string& key, const std::string& why) {
                               fail("", key.empty() ? "renderSettings" : "renderSettings." + key, why);
                           });
    }

    // Fills a made object from its entry, then its children (each made by create).
    using Create = std::function<GameObject&(const std::string& name, GameObject* parent)>;

    // Works in a fixed order: the template's copy, the entry's own keys, the children, then the
    // overrides. Each stage can change what the earlier ones made. The path is the chain of names
    // from the root, such as "Canvas/PlayButton", and serves the error lines. Both kinds of build
    // share this function; they differ in the create function, which says how a child object is
    // made.
    void fill(const json& entry, GameObject& object, const std::string& path, const Create& create) {
        // A template's copy first: the entry's other keys apply on top of it.
        if (auto from = entry.find("template"); from != entry.end()) copyTemplate(*from, object, path);
        // nlohmann::json keeps the keys of an object sorted, so they come as active, components,
        // layer, tag, transform, visual, whatever the order in the file. An inactive object is
        // thus already inactive when its components are added.
        for (auto& [key, value] : entry.items()) {
            // These four are handled outside the loop: the name by the caller, the template above,
            // the children and overrides below.
            if (key == "name" || key == "children" || key == "template" || key == "overrides") continue;
            if (key == "tag") {
                if (value.is_string()) object.setTag(value.get<std::string>());
                else fail(path, key, "takes a text, not " + describe(value));
            } else if (key == "layer") {
                // leafValue brings the same checks as for a whole number field, so 5.0 and values
                // outside int are refused.
                std::optional<Value> layer = leafValue(Value::Kind::Integer, value);
                if (layer) object.setLayer(layer->asInt());
                else fail(path, key, "takes a whole number, not " + describe(value));
            } else if (key == "active") {
                if (value.is_boolean()) object.setActive(value.get<bool>());
                else fail(path, key, "takes true or false, not " + describe(value));
            } else if (key == "transform") {
                transform(value, object, path);
            } else if (key == "visual") {
                visual(value, object, path);
            } else if (key == "components") {
                if (!value.is_array()) fail(path, key, "takes a list of components, not " + describe(value));
                else
                    for (const json& component : value) addComponent(component, object, path);
            } else {
                fail(path, key, "unknown key");
            }
        }
        auto children = entry.find("children");
        if (children != entry.end() && !children->is_array()) {
            fail(path, "children", "takes a list of objects, not " + describe(*children));
        } else if (children != entry.end()) {
            // A path names the first of two siblings of one name: the second cannot be reached.
            std::unordered_set<std::string> names;
            // Names from the copy count as taken, so an entry that adds a child called "Camera" to
            // a template which already has one is reported.
            for (const GameObject* made : object.children()) names.insert(made->name());  // a template's copy
            for (const json& child : *children) {
                std::optional<std::string> name = objectName(child, path);
                if (!name) continue;
                // The second child is still built after the error line; it just cannot be reached
                // by a path.
                if (!names.insert(*name).second) fail(path, "children", "two children are named " + *name);
                GameObject& made = create(*name, &object);
                // The child is filled completely, with everything below it, before its next
                // sibling is made. References to later siblings therefore have to wait for
                // resolveReferences.
                fill(child, made, path + "/" + *name, create);
            }
        }
        // Overrides come last so that they find the copy's objects as well as the children and
        // components this entry has just added.
        if (auto changes = entry.find("overrides"); changes != entry.end()) overrides(*changes, object, path);
    }

    // The name of an object entry, or nothing (and an error line) when it is not one.
    std::optional<std::string> objectName(const json& entry, const std::string& parentPath) {
        // A bad entry is reported under its parent's path, since it has no usable name of its own.
        // The callers skip it together with everything below it.
        if (!entry.is_object()) {
            fail(parentPath, "", "an object is {\"name\": ...}, not " + describe(entry));
            return std::nullopt;
        }
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string()) {
            fail(parentPath, "name", "an object needs a name (a text)");
            return std::nullopt;
        }
        return name->get<std::string>();
    }

    // Roots are kept in file order, and objectAt searches only these. A root must be added before
    // resolveReferences runs, or no path can reach it.
    void addRoot(GameObject& root) { roots_.push_back(&root); }

    // References point at objects of the file, and events get their calls, now that they all exist.
    void resolveReferences() {
        // Runs once per build, after the last object is filled. Clearing the lists lets go of the
        // copied fields and makes a second call do nothing.
        for (const Reference& r : references_) resolve(r);
        references_.clear();
        for (const Reference& b : bindings_) bindAll(b);
        bindings_.clear();
    }

    int errors() const { return errors_; }

    // Writes one line such as "FILE: Canvas/Shop: transform.scale: WHY", leaving out the empty
    // parts, and raises the count that the build returns. It does not throw, so the caller must
    // itself return or skip the bad value.
    void fail(const std::string& objectPath, const std::string& where, const std::string& why) {
        std::string line = file_.file + ": ";
        if (!objectPath.empty()) line += objectPath + ": ";
        if (!where.empty()) line += where + ": ";
        logError(line + why);
        ++errors_;
    }

private:
    struct Reference {
        // Held by value, because the FieldList it came from is a local that is gone by the time
        // the reference is resolved.
        Field field;
        const json* value;  // within the file's document, which outlives the load
        std::string objectPath;
        std::string where;
    };

    // Sets only the parts that are given. A part left out, or refused with an error line, keeps
    // what the object had, which may come from a template's copy.
    void transform(const json& value, GameObject& object, const std::string& path) {
        if (!value.is_object()) {
            fail(path, "transform", "takes {\"position\", \"rotation\", \"scale\"}, not " + describe(value));
            return;
        }
        for (auto& [key, part] : value.items()) {
            // Room for the longest form, the four numbers of a quaternion. Each test below fills
            // it anew, so a failed attempt at three numbers does no harm to the attempt at four.
            float v[4];
            if (key == "position" && numbers(part, 3, v)) {
                object.transform().setLocalPosition({v[0], v[1], v[2]});
            } else if (key == "scale" && numbers(part, 3, v)) {
                // A zero scale collapses the object and everything below it; a negative one turns it inside out.
                if (v[0] > 0 && v[1] > 0 && v[2] > 0) object.transform().setLocalScale({v[0], v[1], v[2]});
                else fail(path, "transform.scale", "must be above 0 on every axis, not " + describe(part));
            } else if (key == "rotation" && numbers(part, 3, v)) {
                // Three numbers are Euler angles in degrees; the length of the list alone decides
                // between this form and the quaternion below.
                object.transform().setLocalRotation(Quaternion::euler(v[0], v[1], v[2]));
            } else if (key == "rotation" && numbers(part, 4, v)) {
                object.transform().setLocalRotation(Quaternion{v[0], v[1], v[2], v[3]});
            } else if (key == "position" || key == "scale" || key == "rotation") {
                // A known key arrives here when its value has the wrong shape, since the branches
                // above test key and shape together.
                fail(path, "transform." + key,
                     std::string("takes [x, y, z]") + (key == "rotation" ? " or [x, y, z, w]" : "") + ", not " +
                         describe(part));
            } else {
                fail(path, "transform." + key, "unknown key");
            }
        }
    }

    void visual(const json& value, GameObject& object, const std::string& path) {
        if (!value.is_object()) {
            fail(path, "visual", "takes {\"shape\", \"size\", \"model\", \"material\", \"color\", \"texture\"}, not " + describe(value));
            return;
        }
        // The renderer is added before the keys are read. A bad value costs one error line and
        // leaves that one setting as the renderer had it.
        auto& renderer = object.addComponent<MeshRenderer>();
        // Material, texture and colour are collected first and used after the loop, because the
        // sorted keys bring "color" before "material" and "texture" last.
        std::string material, texture;
        Color color = Color::white();
        for (auto& [key, part] : value.items()) {
            float v[3];
            if (key == "shape") {
                // The type is tested first because get would throw on a value that is not a text.
                std::optional<MeshRenderer::Shape> shape = part.is_string() ? shapeNamed(part.get<std::string>()) : std::nullopt;
                if (shape) renderer.shape = *shape;
                else fail(path, "visual.shape", "takes Box, Sphere, Capsule, Cylinder or Plane, not " + describe(part));
            } else if (key == "size") {
                if (numbers(part, 3, v)) renderer.size = {v[0], v[1], v[2]};
                else fail(path, "visual.size", "takes [x, y, z], not " + describe(part));
            } else if (key == "model") {
                if (part.is_string()) renderer.model = part.get<std::string>();
                else fail(path, "visual.model", "takes a model's name, not " + describe(part));
            } else if (key == "material") {
                if (part.is_string()) material = part.get<std::string>();
                else fail(path, "visual.material", "takes a name, not " + describe(part));
            } else if (key == "texture") {
                if (part.is_string()) texture = part.get<std::string>();
                else fail(path, "visual.texture", "takes a texture's name, not " + describe(part));
            } else if (key == "color") {
                std::optional<Value> c = leafValue(Value::Kind::Colour, part);
                if (c) color = c->asColor();
                else fail(path, "visual.color", "takes a colour (an HTML text or [r, g, b, a]), not " + describe(part));
            } else {
                fail(path, "visual." + key, "unknown key");
            }
        }
        if (Material::listed(material)) {
            // A listed asset is shared by everything naming it, so a script's scrolling shows on all.
            renderer.material = Material::named(material);
            renderer.material->color = color;
            if (!texture.empty()) renderer.material->mainTexture = texture;
        } else if (!material.empty() || value.contains("color") || !texture.empty()) {
            // A material that is not listed is created for this object alone, and takes the
            // object's name when the file gives none. The presence of the "color" key is enough to
            // get here, so a colour that was refused still gives a material, in white. With no
            // material, colour or texture given, the renderer keeps the material it has.
            renderer.material = Material::create(material.empty() ? object.name() : material, color);
            renderer.material->mainTexture = texture;
        }
    }

    // Fills the object as a copy of the named template, keeping the object's own name. A missing
    // template is an error line and the object is built without it.
    void copyTemplate(const json& name, GameObject& object, const std::string& path) {
        if (!name.is_string()) return fail(path, "template", "takes a template's name, not " + describe(name));
        const Template* found = TemplateLibrary::current().find(name.get<std::string>());
        if (!found) return fail(path, "template", "no template " + name.get<std::string>());
        const Template from = *found;  // a copy: building may register templates
        // Building the copy renames the object to the template's root, as buildCopy needs that
        // name to resolve the template's own paths. The entry's name is put back afterwards, so
        // this file's paths find the object under it.
        const std::string kept = object.name();
        from.build(object);
        object.setName(kept);
    }

    // Fields of components below an object (a template's copy), with references and calls taken as
    // paths of this file: [{"object": "Camera/Gun", "class": "Weapon", "fields": {...}}, ...].
    void overrides(const json& list, GameObject& root, const std::string& path) {
        // Each override stands alone: a bad one is reported by its index, as in "overrides[1]",
        // and the rest still apply. Values go through applyAll just as for a new component, so
        // references in them wait with the others of this file.
        const std::string shape = "an override is {\"object\": PATH, \"class\": CLASS, \"fields\": {...}}";
        if (!list.is_array()) return fail(path, "overrides", "takes a list [...], not " + describe(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& change = list[i];
            const std::string where = "overrides[" + std::to_string(i) + "]";
            // "class" must be present and "object" may be left out, but either must be a text.
            // Testing contains first keeps [] away from a missing key.
            if (!change.is_object() || !change.contains("class") || !change["class"].is_string() ||
                (change.contains("object") && !change["object"].is_string())) {
                fail(path, where, shape + ", not " + describe(change));
                continue;
            }
            // The loop reports all unknown keys before the override is skipped as a whole, so that
            // a misspelled "object" does not send the fields to the copy's root instead.
            bool known = true;
            for (auto& [key, part] : change.items())
                if (key != "object" && key != "class" && key != "fields") {
                    fail(path, where, "unknown key " + key);
                    known = false;
                }
            if (!known) continue;
            const std::string below = change.value("object", std::string());
            // The empty path is handled here because descend would look for a child with an empty
            // name.
            GameObject* target = below.empty() ? &root : descend(root, below);
            if (!target) {
                fail(path, where, "no object " + below + " in " + root.name());
                continue;
            }
            // Error lines show the full path: with the copy at "Player" and "Camera/Gun" below it,
            // they name "Player/Camera/Gun".
            const std::string targetPath = below.empty() ? path : path + "/" + below;
            const std::string className = change["class"].get<std::string>();
            // The first living component of the class is meant; a second one of the same class on
            // the object cannot be addressed.
            Component* component = componentOf(*target, className);
            if (!component) {
                fail(targetPath, className, "no " + className + " on " + targetPath);
                continue;
            }
            auto values = change.find("fields");
            if (values == change.end()) continue;
            if (!values->is_object()) {
                fail(targetPath, className, "\"fields\" takes {NAME: VALUE, ...}, not " + describe(*values));
                continue;
            }
            FieldList fields;
            component->listFields(fields);
            applyAll(fields, *values, targetPath, className, " in " + className);
        }
    }

    static Component* componentOf(const GameObject& object, std::string_view className) {
        // Skips components that are no longer alive but still in the object's list, then compares
        // the class name exactly. The result is a plain pointer, so bindOne wraps it in a weak
        // handle before keeping it.
        for (const auto& c : object.components())
            if (c->alive() && c->typeName() == className) return c.get();
        return nullptr;
    }

    // The object at a path of names below from ("Camera/Gun"), or nothing.
    static GameObject* descend(GameObject& from, std::string_view path) {
        GameObject* at = &from;
        // For "Camera/Gun", 10 characters long, the first round takes 0 to 6, "Camera", and moves
        // start to 7. The second takes 7 to 10, "Gun", and moves start to 11, which ends the loop.
        // A missing child makes at null and ends it early. A path ending in a slash asks for a
        // child with an empty name.
        for (std::size_t start = 0; at && start <= path.size();) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            at = at->findChild(path.substr(start, end - start));
            start = end + 1;
        }
        return at;
    }

    void addComponent(const json& entry, GameObject& object, const std::string& path) {
        if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) {
            fail(path, "components", "a component is {\"class\": NAME, \"fields\": {...}}, not " + describe(entry));
            return;
        }
        const std::string className = entry["class"].get<std::string>();
        // An unknown class drops the whole entry with one error line, as there is nothing to ask
        // for its fields.
        const ComponentRegistry::Entry* type = reader_.registry_.find(className);
        if (!type) {
            fail(path, className, "no component class " + className);
            return;
        }
        // The component is on the object from here on, even if later keys are bad. The sorted keys
        // mean that "enabled" is applied before any of the "fields" are written.
        Component& component = type->add(object);
        for (auto& [key, value] : entry.items()) {
            if (key == "class") continue;
            if (key == "enabled") {
                if (value.is_boolean()) component.setEnabled(value.get<bool>());
                else fail(path, className + ".enabled", "takes true or false, not " + describe(value));
            } else if (key == "fields") {
                if (!value.is_object()) {
                    fail(path, className, "\"fields\" takes {NAME: VALUE, ...}, not " + describe(value));
                    continue;
                }
                FieldList fields;
                // The component lists its own fields, which is how names in the file are tied to
                // its members without this code knowing the class.
                component.listFields(fields);
                applyAll(fields, value, path, className, " in " + className);
            } else {
                fail(path, className + "." + key, "unknown key");
            }
        }
    }

    // Writes the values of a component or record in the order its fields are declared (a setter may
    // rely on an earlier field, as it would in code), whatever the order of the file.
    void applyAll(const FieldList& fields, const json& values, const std::string& path, const std::string& where,
                  const std::string& owner) {
        // Goes by the declared fields, not by the file, to keep their order; a field the file
        // leaves out is not touched.
        for (const Field& field : fields.fields())
            if (auto found = values.find(field.name); found != values.end())
                apply(field, *found, path, where + "." + field.name);
        // The first pass looks up declared names only and would pass over a misspelled one in
        // silence. This pass reports it. The owner text is empty for a record, whose place already
        // says where the name stands.
        for (auto& [name, value] : values.items())
            if (!fields.find(name)) fail(path, where + "." + name, "no field " + name + owner);
    }

    // Writes one value into a field: a leaf now, a reference once every object exists.
    void apply(const Field& field, const json& value, const std::string& path, const std::string& where) {
        // The kind of field decides when the value is written. Plain values are written at once,
        // records and lists lead back into this function for their parts, and references and event
        // calls are stored until all objects exist.
        switch (field.kind) {
            case FieldKind::Leaf: {
                // Tested ahead of writable, because an event is not assigned a value: its list of
                // calls is bound later by bindAll.
                if (field.bind) {
                    bindings_.push_back(Reference{field, &value, path, where});
                    return;
                }
                if (!field.writable()) {
                    fail(path, where, "is read only");
                    return;
                }
                if (std::optional<std::string> wrong = outOfBounds(where, value)) {
                    fail(path, where, *wrong + ", not " + describe(value));
                    return;
                }
                std::optional<Value> leaf;
                // Exactly one key is required. A record with "config" and something else goes to
                // leafValue, which takes no records, and ends in the error line on the type.
                if (value.is_object() && value.size() == 1 && value.contains("config")) {
                    leaf = setting(value["config"], path, where);
                    // setting has already reported the reason, so a second error line is avoided.
                    if (!leaf) return;
                } else {
                    leaf = leafValue(field.valueKind, value);
                }
                if (!leaf) {
                    fail(path, where, "takes " + std::string(kindName(field.valueKind)) + ", not " + describe(value));
                } else if (!field.assign(*leaf)) {
                    // Here the JSON type was right, but the field itself turned the value down.
                    fail(path, where, "does not take the value " + describe(value));
                }
                return;
            }
            case FieldKind::Object:
            case FieldKind::Component:
                // The field is copied and the value stays in the file's document. Type and path
                // are checked in resolve, so a malformed reference is not reported at this point.
                references_.push_back(Reference{field, &value, path, where});
                return;
            case FieldKind::Record: {
                if (!value.is_object()) {
                    fail(path, where, "takes a record {NAME: VALUE, ...}, not " + describe(value));
                    return;
                }
                // The members take part in the same scheme one level down: x in the record
                // "Button.rect" is reported as "Button.rect.x".
                FieldList members;
                field.members(members);
                applyAll(members, value, path, where, "");
                return;
            }
            case FieldKind::List: {
                if (!value.is_array()) {
                    fail(path, where, "takes a list [...], not " + describe(value));
                    return;
                }
                if (!field.resize) {
                    fail(path, where, "is read only");
                    return;
                }
                // The list takes the file's length before any element is asked for, and an empty
                // array makes it empty. The cast holds for files from readSceneFile: 64 MiB is
                // 67108864 bytes, and at two bytes or more per element that is about 33.5 million
                // elements, far below the largest int.
                field.resize(static_cast<int>(value.size()));
                for (std::size_t i = 0; i < value.size(); ++i) {
                    Field element = field.element(static_cast<int>(i));
                    // Elements are counted from 0 in error lines, so the third one ends in "[2]".
                    std::string at = where + "[" + std::to_string(i) + "]";
                    // A reference waits with its field moved in, not copied: lists of them are long.
                    if (element.kind == FieldKind::Object || element.kind == FieldKind::Component)
                        references_.push_back(Reference{std::move(element), &value[i], path, std::move(at)});
                    else
                        apply(element, value[i], path, at);
                }
                return;
            }
        }
    }

    std::optional<Value> setting(const json& name, const std::string& path, const std::string& where) {
        if (!name.is_string()) {
            fail(path, where, "{\"config\": NAME} takes a name, not " + describe(name));
            return std::nullopt;
        }
        // A reader without a settings function knows no names, so each one ends in the error line
        // below.
        std::optional<std::string> found = reader_.setting_ ? reader_.setting_(name.get<std::string>()) : std::nullopt;
        if (!found) {
            fail(path, where, "no configuration value " + name.get<std::string>());
            return std::nullopt;
        }
        // Configuration values arrive as texts whatever the field's kind. apply hands the text to
        // assign, and the field decides whether it can take it.
        return Value(*found);
    }

    // The object at a path of names from a root of this file.
    GameObject* objectAt(std::string_view path) const {
        // "Canvas/PlayButton" splits into the root "Canvas" and the rest "PlayButton". With no
        // slash, substr takes the whole path as the root's name. The first root of that name is
        // final: if the rest is not found below it, another root of the same name is not tried.
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (GameObject* root : roots_)
            if (root->name() == first) return slash == std::string_view::npos ? root : descend(*root, path.substr(slash + 1));
        return nullptr;
    }

    void resolve(const Reference& r) {
        const json& value = *r.value;
        if (value.is_null()) {
            // null clears the field. Object fields are set with point and component fields with
            // aim, here and below.
            if (r.field.kind == FieldKind::Object) r.field.point(nullptr);
            else r.field.aim(nullptr);
            return;
        }
        std::string path;
        std::optional<std::string> className;
        if (value.is_string()) {
            path = value.get<std::string>();
        } else if (value.is_object() && value.contains("path") && value["path"].is_string()) {
            path = value["path"].get<std::string>();
            // The "component" key may be left out, but anything beyond the two keys, or a
            // component that is not a text, refuses the reference. The field then keeps its value.
            for (auto& [key, part] : value.items()) {
                if (key == "path") continue;
                if (key == "component" && part.is_string()) className = part.get<std::string>();
                else return fail(r.objectPath, r.where, "a reference is \"PATH\" or {\"path\": PATH, \"component\": CLASS}, not " + describe(value));
            }
        } else {
            return fail(r.objectPath, r.where, "a reference is \"PATH\" or {\"path\": PATH, \"component\": CLASS}, not " + describe(value));
        }
        GameObject* target = objectAt(path);
        if (!target) return fail(r.objectPath, r.where, "no object " + path + " in the file");
        if (r.field.kind == FieldKind::Object) {
            // A class makes sense only for a component field; it is refused here, not ignored, so
            // that a mix-up of the two shows.
            if (className) return fail(r.objectPath, r.where, "refers to an object: it takes no component class");
            r.field.point(target);
            return;
        }
        // With no class given, the components are tried in order and the first living one that aim
        // accepts is taken. With a class, the first living component of that class decides: if it
        // does not fit, the search ends with an error line instead of going on to another.
        for (const auto& c : target->components()) {
            if (!c->alive() || (className && c->typeName() != *className)) continue;
            if (r.field.aim(c.get())) return;
            if (className) return fail(r.objectPath, r.where, "a " + *className + " does not fit this field");
        }
        fail(r.objectPath, r.where,
             className ? "no " + *className + " on " + path : "no component on " + path + " fits this field");
    }

    // An event's list of calls: [{"target": PATH, "call": "Class.Operation", "argument": VALUE}, ...].
    void bindAll(const Reference& b) {
        const json& calls = *b.value;
        if (!calls.is_array())
            return fail(b.objectPath, b.where,
                        "takes a list of calls [{\"target\": PATH, \"call\": \"Class.Operation\"}, ...], not " +
                            describe(calls));
        // The calls are bound in list order, and each has its index in the error line, so the
        // second call is reported under "[1]". A bad call does not hold back the ones after it.
        for (std::size_t i = 0; i < calls.size(); ++i)
            bindOne(b.field, calls[i], b.objectPath, b.where + "[" + std::to_string(i) + "]");
    }

    // One call bound to an event; a bad one is one error line and is left out.
    void bindOne(const Field& event, const json& entry, const std::string& path, const std::string& where) {
        // Everything is checked before anything is bound: the keys, the form of the call, the
        // target, the operation, then the argument. The event is touched only by the last
        // statement, so each early return leaves it without this call.
        const std::string shape = "a call is {\"target\": PATH, \"call\": \"Class.Operation\", \"argument\": VALUE}";
        if (!entry.is_object()) return fail(path, where, shape + ", not " + describe(entry));
        for (auto& [key, part] : entry.items())
            if (key != "target" && key != "call" && key != "argument") return fail(path, where, "unknown key " + key);
        auto target = entry.find("target");
        auto call = entry.find("call");
        if (target == entry.end() || !target->is_string() || call == entry.end() || !call->is_string())
            return fail(path, where, shape + ", not " + describe(entry));
        const std::string targetPath = target->get<std::string>(), callText = call->get<std::string>();
        const std::size_t dot = callText.find('.');
        // Neither side of the first dot may be empty, so "Buy", ".Buy" and "StoreManager." are
        // refused. Later dots stay in the operation's name.
        if (dot == std::string::npos || dot == 0 || dot + 1 == callText.size())
            return fail(path, where, "a call is \"Class.Operation\", not " + describe(*call));
        const std::string className = callText.substr(0, dot), operationName = callText.substr(dot + 1);
        GameObject* object = objectAt(targetPath);
        if (!object) return fail(path, where, "no object " + targetPath + " in the file");

        // What the call does, through a weak handle: once its target is gone it is dropped.
        Value::Kind parameter = Value::Kind::None;
        std::function<void(const Value&)> run;
        // "GameObject" is not looked up among the components: it stands for the target itself and
        // offers SetActive alone.
        if (className == "GameObject") {
            if (operationName != "SetActive") return fail(path, where, "GameObject has no operation " + operationName);
            parameter = Value::Kind::Bool;
            run = [handle = Ref<GameObject>(object)](const Value& on) {
                if (GameObject* o = handle.get()) o->setActive(on.asInt() != 0);
            };
        } else {
            Component* component = componentOf(*object, className);
            if (!component) return fail(path, where, "no " + className + " on " + targetPath);
            FieldList operations(operationName);
            component->listFields(operations);
            const Operation* operation = operations.findOperation(operationName);
            if (!operation) return fail(path, where, className + " has no operation " + operationName);
            parameter = operation->parameter;
            // The function is copied out of the operation, because the operation belongs to the
            // local FieldList and is gone when the event fires. The handle must be tested before
            // the call, as the component may have gone by then.
            run = [handle = Ref<Component>(component), operation = operation->call](const Value& v) {
                if (handle.get()) operation(v);
            };
        }

        std::optional<Value> argument;
        auto given = entry.find("argument");
        // An operation without a parameter refuses a given argument. One with a parameter converts
        // the given argument to its kind, or, with none given, relies on the value the event
        // sends.
        if (parameter == Value::Kind::None) {
            if (given != entry.end()) return fail(path, where, callText + " takes no argument, not " + describe(*given));
        } else if (given != entry.end()) {
            argument = leafValue(parameter, *given);
            if (!argument)
                return fail(path, where, callText + " takes " + std::string(kindName(parameter)) + ", not " + describe(*given));
        } else if (event.eventValue != parameter) {
            return fail(path, where, callText + " needs an argument: " + std::string(kindName(parameter)));
        }
        std::function<void(const Value&)> bound;
        // All three forms take the event's value, so that the event can run them alike. The first
        // two ignore it, one passing an empty value and the other the argument converted above,
        // which is thus checked once and then fixed.
        if (parameter == Value::Kind::None) bound = [run](const Value&) { run(Value()); };
        else if (argument) bound = [run, fixed = *argument](const Value&) { run(fixed); };
        else bound = std::move(run);  // the event's own value
        // The target, the call's text and the argument go along as plain data, since they cannot
        // be read back out of the function.
        event.bind(EventBinding{Ref<GameObject>(object), callText, argument}, std::move(bound));
    }

    // Both are held by reference, so a Build must not outlive the reader or the file. The two
    // users keep it as a local variable.
    const SceneFileReader& reader_;
    const SceneFile& file_;
    std::vector<GameObject*> roots_;
    std::vector<Reference> references_;
    std::vector<Reference> bindings_;  // events and their lists of calls
    int errors_ = 0;
};

// Adds the file's objects to the scene and returns the number of errors, 0 when all went well. A
// count above 0 does not mean an empty scene: whatever could be read has been built.
int SceneFileReader::build(const SceneFile& file, Scene& scene) const {
    Build build(*this, file);
    const json* objects = build.objects("scene");
    if (!objects) return build.errors();
    build.renderSettings();
    // Children are made in the scene under their parent. The scene is captured by reference, which
    // holds because create is used only during this call.
    const Build::Create create = [&scene](const std::string& name, GameObject* parent) -> GameObject& {
        return scene.createObject(name, parent);
    };
    std::unordered_set<std::string> rootNames;
    for (const json& entry : *objects) {
        std::optional<std::string> name = build.objectName(entry, "");
        if (!name) continue;
        // Both objects are built, but a path reaches the first one only.
        if (!rootNames.insert(*name).second) build.fail("", "objects", "two objects are named " + *name);
        GameObject& root = scene.createObject(*name);
        build.addRoot(root);
        build.fill(entry, root, *name, create);
    }
    // Must stay outside the loop: the first root may refer to an object of the last one, which
    // does not exist until the loop ends.
    build.resolveReferences();
    return build.errors();
}

namespace {
// The template files being copied, innermost last: a template that holds a copy of itself would
// never finish.
std::vector<const SceneFile*> copying;
}  // namespace

// Fills an object that already exists with the template's root entry, and makes the children below
// it. It is reached again through copyTemplate when the template holds copies of others, each with
// a Build of its own, so that paths inside a template start at that template's root.
int SceneFileReader::buildCopy(const SceneFile& file, GameObject& object) const {
    Build build(*this, file);
    const json* objects = build.objects("template");
    if (!objects) return build.errors();
    // Files are compared by address, which works because makeTemplate keeps one shared file for
    // all copies. If A holds B and B holds A, the list is A, B when A comes round again, and that
    // inner copy ends with an error line. Two copies side by side are fine, as the first is off
    // the list before the second begins.
    if (std::find(copying.begin(), copying.end(), &file) != copying.end()) {
        build.fail("", "template", "a copy of " + file.name() + " holds a copy of itself");
        return build.errors();
    }
    copying.push_back(&file);
    // Takes the file off the list on each way out, the early returns below and exceptions
    // included. Otherwise the next copy of the same template would be refused as holding itself.
    struct Done {
        ~Done() { copying.pop_back(); }
    } done;
    if (objects->size() != 1) {
        build.fail("", "objects", "a template holds one root object, not " + std::to_string(objects->size()));
        // With two or more roots the first is still built after the error line; with none there is
        // nothing to build.
        if (objects->empty()) return build.errors();
    }
    const json& entry = objects->front();
    std::optional<std::string> name = build.objectName(entry, "");
    if (!name) return build.errors();
    // objectAt compares root names, so the object must carry the template's own root name until
    // the references are resolved. copyTemplate restores the entry's name after that.
    object.setName(*name);
    build.addRoot(object);
    // Children are made through the object's own world, since a copy is given an object and no
    // scene.
    World& world = object.world();
    build.fill(entry, object, *name, [&world](const std::string& childName, GameObject* parent) -> GameObject& {
        return world.createObject(childName, parent);
    });
    build.resolveReferences();
    return build.errors();
}

// Wraps a parsed file as a template, so that building a copy runs buildCopy on it. The file must
// not be null, as its name is read at once; a file without a name gives a template with an empty
// one.
Template SceneFileReader::makeTemplate(std::shared_ptr<const SceneFile> file) const {
    std::string name = file->name();
    // The reader is copied into the factory: a template outlives the code that registered it.
    return Template{std::move(name), [reader = *this, file = std::move(file)](GameObject& copy) {
                        reader.buildCopy(*file, copy);
                    }};
}

}  // namespace engine
