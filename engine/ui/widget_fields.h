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

// A rectangle as a record of four floats: name.x, name.y, name.width, name.height.
void addRectFields(FieldList& fields, std::string_view name, Rect& rect);
// A 2D vector as a record of two floats: name.x, name.y.
void addVector2Fields(FieldList& fields, std::string_view name, Vector2& vector);

// The text a plain field of type T shows for the value.
template <LeafValue T>
std::string fieldText(T value) {
    // A one-field list over a local copy lends the plain field's text form.
    FieldList plain;
    plain.add("", value);
    return plain.fields().front().read();
}

// State worked out on reading (not a plain member), shown as a read-only leaf of type T.
template <LeafValue T>
void addComputed(FieldList& fields, std::string_view name, std::function<T()> get) {
    fields.addLeaf(name, LeafType<T>::kind, [get = std::move(get)] { return Value(get()); }, {});
}

// A value kept behind a setter (that clamps or notifies): it reads and writes like a plain field of
// type T, and a write goes through set.
template <LeafValue T>
void addThroughSetter(FieldList& fields, std::string_view name, std::function<T()> get, std::function<void(T)> set) {
    fields.addLeaf(
        name, LeafType<T>::kind, [get = std::move(get)] { return Value(get()); },
        [set = std::move(set)](const Value& v) { return set(LeafType<T>::from(v)), true; });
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
