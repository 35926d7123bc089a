#include "engine/core/component_registry.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> ComponentRegistry::subsystems() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (std::find(names.begin(), names.end(), e.subsystem) == names.end()) names.push_back(e.subsystem);
    return names;
}

namespace {

Component* firstOfType(const World& world, std::string_view type) {
    for (bool activeOnly : {true, false})
        for (auto& object : world.objects()) {
            if (activeOnly && !object->activeInHierarchy()) continue;
            for (auto& c : object->components())
                if (c->alive() && c->typeName() == type) return c.get();
        }
    return nullptr;
}

struct Located {
    Component* component = nullptr;
    FieldList fields;
    const Field* field = nullptr;
};

bool locate(World& world, std::string_view path, Located& out) {
    std::size_t dot = path.find('.');
    if (dot == std::string_view::npos) {
        logError("Field path " + std::string(path) + " is not of the form Type.field");
        return false;
    }
    std::string_view type = path.substr(0, dot), name = path.substr(dot + 1);
    out.component = firstOfType(world, type);
    if (!out.component) {
        logError("No component " + std::string(type) + " in the loaded scenes");
        return false;
    }
    out.component->listFields(out.fields);
    out.field = out.fields.find(name);
    if (!out.field) {
        logError(std::string(type) + " has no field " + std::string(name));
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> readField(World& world, std::string_view path) {
    Located found;
    if (!locate(world, path, found)) return std::nullopt;
    return found.field->read();
}

bool writeField(World& world, std::string_view path, std::string_view value) {
    Located found;
    if (!locate(world, path, found)) return false;
    if (!found.field->write) {
        logError("Field " + std::string(path) + " cannot be written");
        return false;
    }
    if (!found.field->write(value)) {
        logError("Field " + std::string(path) + " does not take the value " + std::string(value));
        return false;
    }
    return true;
}

namespace {
void dumpObject(const GameObject& object, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.name() + (object.activeSelf() ? "" : " (inactive)");
    if (object.tag() != "Untagged") out += " [" + object.tag() + "]";
    out += "\n";
    for (auto& c : object.components()) {
        if (!c->alive()) continue;
        out += std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') + std::string(c->typeName()) +
               (c->enabled() ? "" : " (disabled)") + "\n";
        FieldList fields;
        c->listFields(fields);
        for (const Field& f : fields.fields())
            out += std::string(static_cast<std::size_t>(depth) * 2 + 4, ' ') + f.name + " = " + f.read() + "\n";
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
