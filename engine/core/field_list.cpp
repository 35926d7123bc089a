#include "engine/core/field_list.h"

#include <charconv>
#include <cstdio>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace engine {

namespace {

std::string floatText(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : "nan";
}

bool parseFloat(std::string_view text, float& out) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// "x, y, z" or "x y z" into n floats.
bool parseFloats(std::string_view text, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        while (!text.empty() && (text.front() == ' ' || text.front() == ',' || text.front() == '(')) text.remove_prefix(1);
        std::size_t cut = text.find_first_of(" ,)");
        if (!parseFloat(text.substr(0, cut), out[i])) return false;
        text.remove_prefix(cut == std::string_view::npos ? text.size() : cut);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == ')')) text.remove_prefix(1);
    return text.empty();
}

}  // namespace

void FieldList::addReadOnly(std::string_view name, std::function<std::string()> read) {
    fields_.push_back(Field{std::string(name), std::move(read), nullptr});
}

void FieldList::addCustom(std::string_view name, std::function<std::string()> read,
                          std::function<bool(std::string_view)> write) {
    fields_.push_back(Field{std::string(name), std::move(read), std::move(write)});
}

void FieldList::add(std::string_view name, bool& field) {
    fields_.push_back(Field{std::string(name), [&field] { return std::string(field ? "true" : "false"); },
                            [&field](std::string_view text) {
                                if (text == "true" || text == "1") return field = true, true;
                                if (text == "false" || text == "0") return field = false, true;
                                return false;
                            }});
}

void FieldList::add(std::string_view name, int& field) {
    fields_.push_back(Field{std::string(name), [&field] { return std::to_string(field); },
                            [&field](std::string_view text) {
                                int v = 0;
                                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                                if (ec != std::errc() || end != text.data() + text.size()) return false;
                                field = v;
                                return true;
                            }});
}

void FieldList::add(std::string_view name, float& field) {
    fields_.push_back(Field{std::string(name), [&field] { return floatText(field); },
                            [&field](std::string_view text) { return parseFloat(text, field); }});
}

void FieldList::add(std::string_view name, std::string& field) {
    fields_.push_back(Field{std::string(name), [&field] { return field; },
                            [&field](std::string_view text) { return field = std::string(text), true; }});
}

void FieldList::add(std::string_view name, Vector3& field) {
    fields_.push_back(Field{std::string(name),
                            [&field] { return "(" + floatText(field.x) + ", " + floatText(field.y) + ", " + floatText(field.z) + ")"; },
                            [&field](std::string_view text) {
                                float v[3];
                                if (!parseFloats(text, v, 3)) return false;
                                field = {v[0], v[1], v[2]};
                                return true;
                            }});
}

void FieldList::add(std::string_view name, Quaternion& field) {
    fields_.push_back(Field{std::string(name),
                            [&field] {
                                Vector3 e = field.eulerAngles();
                                return "euler(" + floatText(e.x) + ", " + floatText(e.y) + ", " + floatText(e.z) + ")";
                            },
                            nullptr});
}

void FieldList::add(std::string_view name, Color& field) {
    fields_.push_back(Field{std::string(name),
                            [&field] {
                                return "RGBA(" + floatText(field.r) + ", " + floatText(field.g) + ", " + floatText(field.b) +
                                       ", " + floatText(field.a) + ")";
                            },
                            [&field](std::string_view text) {
                                if (text.starts_with("RGBA")) text.remove_prefix(4);
                                float v[4];
                                if (!parseFloats(text, v, 4)) return false;
                                field = {v[0], v[1], v[2], v[3]};
                                return true;
                            }});
}

void FieldList::add(std::string_view name, Template& field) {
    addReadOnly(name, [&field] { return field ? field.name : std::string("none"); });
}

void FieldList::add(std::string_view name, Ref<GameObject>& field) {
    fields_.push_back(Field{std::string(name), [&field] { return describe(field.get()); },
                            [&field](std::string_view text) {
                                if (text == "none") return field = nullptr, true;
                                GameObject* found = World::current().find(text);
                                if (!found) return false;
                                field = *found;
                                return true;
                            }});
}

const Field* FieldList::find(std::string_view name) const {
    for (const Field& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

std::string FieldList::describe(const GameObject* object) { return object ? object->name() : "none"; }

std::string FieldList::describe(const Component* component) {
    return component ? component->gameObject().name() + " (" + std::string(component->typeName()) + ")" : "none";
}

}  // namespace engine
