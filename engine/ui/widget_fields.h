#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/field_list.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

// Inspector fields of the shapes widgets need, built on the inspector's own text forms.

// A rectangle as four float fields: name.x, name.y, name.width, name.height.
void addRectFields(FieldList& fields, std::string_view name, Rect& rect);
// A 2D vector as two float fields: name.x, name.y.
void addVector2Fields(FieldList& fields, std::string_view name, Vector2& vector);

// The text a plain field of type T shows for the value.
template <class T>
std::string fieldText(T value) {
    // A one-field list over a local copy lends the plain field's text form.
    FieldList plain;
    plain.add("", value);
    return plain.fields().front().read();
}

// State worked out on reading (not a plain member), shown as a plain field of type T would show it.
template <class T>
void addComputed(FieldList& fields, std::string_view name, std::function<T()> get) {
    fields.addReadOnly(name, [get] { return fieldText<T>(get()); });
}

// A value kept behind a setter (that clamps or notifies): it reads and parses like a plain field of
// type T, and a write goes through set.
template <class T>
void addThroughSetter(FieldList& fields, std::string_view name, std::function<T()> get, std::function<void(T)> set) {
    auto asText = [get] { return fieldText<T>(get()); };
    auto fromText = [get, set](std::string_view text) {
        T value = get();
        FieldList plain;
        plain.add("", value);
        if (!plain.fields().front().write(text)) return false;
        set(value);
        return true;
    };
    fields.addCustom(name, asText, fromText);
}

// An enumeration with the values 0..N-1, read and written by the names given in that order.
template <class E, std::size_t N>
void addChoiceField(FieldList& fields, std::string_view name, E& field, std::array<std::string_view, N> names) {
    fields.addCustom(
        name,
        [&field, names] {
            auto index = static_cast<std::size_t>(field);
            return std::string(index < N ? names[index] : "?");
        },
        [&field, names](std::string_view text) {
            for (std::size_t i = 0; i < N; ++i)
                if (names[i] == text) return field = static_cast<E>(i), true;
            return false;
        });
}

}  // namespace engine
