/*
 * Looks up component classes by name and gives text access to the loaded scenes. A read or write
 * parses its path first, then hands it to an Inspector built for that one call; a failure at
 * either stage becomes an error line and an empty or false result. The dump walks object trees
 * depth first, listing each live component with its fields and operations.
 */
#include "engine/core/component_registry.h"

#include <algorithm>
#include <optional>

#include "engine/core/field_paths.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// The pointer aims into entries_, a vector, so it must not be kept across a later add(). Adding
// does not check for duplicate names; the earliest entry wins here.
const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> ComponentRegistry::subsystems() const {
    std::vector<std::string> names;
    // Names come out in the order their first entry was added, and the search through names keeps
    // each one single.
    for (const Entry& e : entries_)
        if (std::find(names.begin(), names.end(), e.subsystem) == names.end()) names.push_back(e.subsystem);
    return names;
}

namespace {

// The path parsed, or an error line.
std::optional<InspectorPath> parsedPath(std::string_view text) {
    std::string error;
    std::optional<InspectorPath> path = parsePath(text, &error);
    if (!path) logError("Field path " + std::string(text) + ": " + error);
    return path;
}

}  // namespace

std::optional<std::string> readField(World& world, std::string_view text) {
    std::optional<InspectorPath> path = parsedPath(text);
    if (!path) return std::nullopt;
    Inspector::Result read = Inspector(world).read(*path);
    if (!read.ok()) {
        logError(read.reason);
        return std::nullopt;
    }
    return read.value.text();
}

bool writeField(World& world, std::string_view text, std::string_view value) {
    std::optional<InspectorPath> path = parsedPath(text);
    if (!path) return false;
    Inspector::Result written = Inspector(world).write(*path, Value(std::string(value)));
    if (!written.ok()) logError(written.reason);
    return written.ok();
}

namespace {
void dumpObject(const GameObject& object, int depth, std::string& out) {
    // Two spaces per level: at depth 1 the object is indented by 2, its components by 4 and their
    // fields by 6.
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.name() + (object.activeSelf() ? "" : " (inactive)");
    if (object.tag() != "Untagged") out += " [" + object.tag() + "]";
    out += "\n";
    for (auto& c : object.components()) {
        // A component no longer alive is left out before its class name or fields are asked for.
        if (!c->alive()) continue;
        out += std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') + std::string(c->typeName()) +
               (c->enabled() ? "" : " (disabled)") + "\n";
        FieldList fields;
        c->listFields(fields);
        for (const Field& f : fields.fields())
            out += std::string(static_cast<std::size_t>(depth) * 2 + 4, ' ') + f.name + " = " + f.read() + "\n";
        for (const Operation& o : fields.operations())
            out += std::string(static_cast<std::size_t>(depth) * 2 + 4, ' ') + o.name + "(" +
                   (o.parameter == Value::Kind::None      ? ""
                    : o.parameter == Value::Kind::Integer ? "integer"
                    : o.parameter == Value::Kind::Float   ? "float"
                                                          : "text") +
                   ")\n";
    }
    for (GameObject* child : object.children()) dumpObject(*child, depth + 1, out);
}
}  // namespace

std::string dumpWorld(const World& world) {
    std::string out;
    for (GameObject* root : world.scenes().active().rootObjects()) dumpObject(*root, 0, out);
    for (GameObject* root : world.scenes().survivors().rootObjects()) dumpObject(*root, 0, out);
    return out;
}

}  // namespace engine
