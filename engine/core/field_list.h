#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;
class Component;
struct Template;

// One field of a component as the inspector sees it: its name, its value as text, and a way to
// set it from text (absent for fields that cannot be written that way).
struct Field {
    std::string name;
    std::function<std::string()> read;
    std::function<bool(std::string_view)> write;
};

// The fields of one component, in declaration order. Components fill it in listFields().
class FieldList {
public:
    void add(std::string_view name, bool& field);
    void add(std::string_view name, int& field);
    void add(std::string_view name, float& field);
    void add(std::string_view name, std::string& field);
    void add(std::string_view name, Vector3& field);
    void add(std::string_view name, Quaternion& field);
    void add(std::string_view name, Color& field);
    void add(std::string_view name, Template& field);
    void add(std::string_view name, Ref<GameObject>& field);
    template <class T>
        requires std::is_base_of_v<Component, T>
    void add(std::string_view name, Ref<T>& field) {
        addReadOnly(name, [&field] { return describe(field.get()); });
    }
    template <class T>
    void add(std::string_view name, std::vector<T>& field) {
        addReadOnly(name, [this, &field] {
            std::string text = "[";
            for (std::size_t i = 0; i < field.size(); ++i) {
                FieldList element;
                element.add("", field[i]);
                text += (i ? ", " : "") + element.fields_.front().read();
            }
            return text + "]";
        });
    }
    // A field computed on reading, for state that is not a plain member.
    void addReadOnly(std::string_view name, std::function<std::string()> read);
    // A field with its own text form (enums, assets): read gives the text, write parses one.
    void addCustom(std::string_view name, std::function<std::string()> read,
                   std::function<bool(std::string_view)> write);

    const std::vector<Field>& fields() const { return fields_; }
    const Field* find(std::string_view name) const;

    static std::string describe(const GameObject* object);
    static std::string describe(const Component* component);

private:
    std::vector<Field> fields_;
};

}  // namespace engine
