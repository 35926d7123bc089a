#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

// Lists a member under its own name, so the name the scene files use cannot drift from the member:
// COMMANDO_FIELD(fields, health) is fields.add("health", health). A field whose scene name differs
// from its member is listed with add() and a comment that says why.
#define COMMANDO_FIELD(list, member) (list).add(#member, member)

namespace engine {

class GameObject;
class Component;
class FieldList;
struct Template;

// What a field holds, as the inspector follows it.
enum class FieldKind {
    Leaf,       // a typed value: integer, float, bool, text, vector or colour
    Object,     // a reference to a scene object
    Component,  // a reference to a component
    Record,     // a struct of named fields
    List,       // an array or list, indexed from 0
};

// A call a scene file binds to an event: the object it reaches, "Class.Operation" (also the label
// of its listener) and the argument it was written with, kept so that the binding can be written back.
struct EventBinding {
    Ref<GameObject> target;
    std::string call;
    std::optional<Value> argument;
};

// One field as the inspector sees it. Leaves read and write typed values; references give their
// target (none once it is destroyed); records list their members; lists give their size and
// elements. Every field also has a text form, for scene data and dumps.
struct Field {
    std::string name;
    FieldKind kind = FieldKind::Leaf;
    Value::Kind valueKind = Value::Kind::Text;  // of a leaf
    std::function<Value()> get;                 // a leaf's value
    std::function<bool(const Value&)> set;      // a leaf's (or an object reference's, by name) write; none: read only
    std::function<GameObject*()> object;        // FieldKind::Object
    std::function<Component*()> component;      // FieldKind::Component
    std::function<void(FieldList&)> members;    // FieldKind::Record
    std::function<int()> count;                 // FieldKind::List
    std::function<Field(int)> element;          // FieldKind::List: the element at an index below count()
    std::function<void(int)> resize;            // FieldKind::List: a new size (new elements at their defaults)
    std::function<bool(GameObject*)> point;     // FieldKind::Object: aims the reference (none: empty)
    std::function<bool(Component*)> aim;        // FieldKind::Component: aims the reference; false when the
                                                // component is not of the field's type
    const void* storage = nullptr;              // FieldKind::Object and Component: the reference itself
    // An event (a read-only leaf whose text lists its listeners): the value it passes its calls (none
    // for a click), how to bind a call to it, and the calls bound from scene data, in order.
    Value::Kind eventValue = Value::Kind::None;
    std::function<void(EventBinding, std::function<void(const Value&)>)> bind;
    std::function<std::vector<EventBinding>()> bindings;

    bool writable() const { return static_cast<bool>(set); }
    // The text form: "12", "(1, 2, 3)", "none" or the target's name, "{x: 1, y: 2}", "[a, b]".
    std::string read() const;
    // Parses the text form of a leaf (or an object's name) and writes it; false when it does not fit.
    bool write(std::string_view text) const;
    // Writes a typed value, converted to the leaf's type where that loses nothing (an integer into
    // a float, a text parsed into a vector); false when the value does not fit or the field is read only.
    bool assign(const Value& value) const;
};

// A public operation of a component (or of a class): a name, one parameter type (none, integer,
// float or text) and the call.
struct Operation {
    std::string name;
    Value::Kind parameter = Value::Kind::None;
    std::function<void(const Value&)> call;
};

// The leaf types a plain member can have, with their value kind.
template <class T>
struct LeafType;
template <> struct LeafType<bool> { static constexpr Value::Kind kind = Value::Kind::Bool; static bool from(const Value& v) { return v.asInt() != 0; } };
template <> struct LeafType<int> { static constexpr Value::Kind kind = Value::Kind::Integer; static int from(const Value& v) { return v.asInt(); } };
template <> struct LeafType<float> { static constexpr Value::Kind kind = Value::Kind::Float; static float from(const Value& v) { return v.asFloat(); } };
template <> struct LeafType<std::string> { static constexpr Value::Kind kind = Value::Kind::Text; static std::string from(const Value& v) { return v.asString(); } };
template <> struct LeafType<Vector3> { static constexpr Value::Kind kind = Value::Kind::Vector; static Vector3 from(const Value& v) { return v.asVector3(); } };
template <> struct LeafType<Color> { static constexpr Value::Kind kind = Value::Kind::Colour; static Color from(const Value& v) { return v.asColor(); } };

template <class T>
concept LeafValue = requires { LeafType<T>::kind; };
// A struct of a component (a weapon slot, a reward row) that lists its own members.
template <class T>
concept RecordValue = requires(T& record, FieldList& fields) { record.listFields(fields); } && !std::is_base_of_v<Component, T>;

// The fields and public operations of one component (or the class-wide ones of a class), in
// declaration order. Components fill it in listFields(). A list made to look up one name keeps only
// that field or operation, so that finding one costs no more than building it.
class FieldList {
public:
    FieldList() = default;
    explicit FieldList(std::string_view only) : only_(only), filtered_(true) {}

    template <LeafValue T>
    void add(std::string_view name, T& field) {
        if (!wanted(name)) return;
        addLeaf(name, LeafType<T>::kind, [&field] { return Value(field); },
                [&field](const Value& v) { return field = LeafType<T>::from(v), true; });
    }
    // A rotation reads and writes as Euler angles in degrees.
    void add(std::string_view name, Quaternion& field);
    // A template reads and writes as its name, looked up in the run's template library.
    void add(std::string_view name, Template& field);
    void add(std::string_view name, Ref<GameObject>& field);
    template <class T>
        requires std::is_base_of_v<Component, T>
    void add(std::string_view name, Ref<T>& field) {
        if (!wanted(name)) return;
        Field f = named(name, FieldKind::Component);
        f.component = [&field]() -> Component* { return field.get(); };
        f.storage = &field;
        f.aim = [&field](Component* c) {
            T* typed = dynamic_cast<T*>(c);
            if (c && !typed) return false;
            field = typed;
            return true;
        };
        keep(std::move(f));
    }
    template <RecordValue T>
    void add(std::string_view name, T& record) {
        addRecord(name, [&record](FieldList& members) { record.listFields(members); });
    }
    template <class T>
    void add(std::string_view name, std::vector<T>& list) {
        if (!wanted(name)) return;
        Field f = named(name, FieldKind::List);
        f.count = [&list] { return static_cast<int>(list.size()); };
        f.element = [&list](int index) {
            FieldList one("");
            one.add("", list[static_cast<std::size_t>(index)]);
            return std::move(*one.take(""));
        };
        f.resize = [&list](int size) { list.resize(static_cast<std::size_t>(size < 0 ? 0 : size)); };
        keep(std::move(f));
    }

    // A typed leaf kept behind accessors (a setter that clamps or notifies); set may be empty (read only).
    void addLeaf(std::string_view name, Value::Kind kind, std::function<Value()> get,
                 std::function<bool(const Value&)> set);
    // A record whose members are listed by a function.
    void addRecord(std::string_view name, std::function<void(FieldList&)> members);
    // A text computed on reading, for state that is not a plain member.
    void addReadOnly(std::string_view name, std::function<std::string()> read);
    // A field with its own text form (enums, assets): read gives the text, write parses one.
    void addCustom(std::string_view name, std::function<std::string()> read,
                   std::function<bool(std::string_view)> write);

    // An event that scene data binds calls to (see Field::bind); it reads as read gives.
    void addEvent(std::string_view name, Value::Kind passes, std::function<std::string()> read,
                  std::function<void(EventBinding, std::function<void(const Value&)>)> bind,
                  std::function<std::vector<EventBinding>()> bindings);

    // A public operation: addOperation("Pause", f), addOperation<int>("Buy", f), with float or
    // std::string as the other parameter types.
    template <class... Parameter, class Call>
    void addOperation(std::string_view name, Call call) {
        static_assert(sizeof...(Parameter) <= 1, "an operation takes at most one parameter");
        if (!wanted(name)) return;
        if constexpr (sizeof...(Parameter) == 0) {
            operations_.push_back(Operation{std::string(name), Value::Kind::None, [call](const Value&) { call(); }});
        } else {
            using P = std::tuple_element_t<0, std::tuple<Parameter...>>;
            static_assert(std::is_same_v<P, int> || std::is_same_v<P, float> || std::is_same_v<P, std::string>,
                          "operations take an integer, a float or a text");
            operations_.push_back(Operation{std::string(name), LeafType<P>::kind,
                                            [call](const Value& v) { call(LeafType<P>::from(v)); }});
        }
    }

    // Every field listed (a list made to look up one name holds it for find and take only).
    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<Operation>& operations() const { return operations_; }
    const Field* find(std::string_view name) const;
    // Moves the field with that name out of the list (a lookup keeps what it found without a copy).
    std::optional<Field> take(std::string_view name);
    const Operation* findOperation(std::string_view name) const;

    static std::string describe(const GameObject* object);
    static std::string describe(const Component* component);

private:
    bool wanted(std::string_view name) const { return !filtered_ || name == only_; }
    static Field named(std::string_view name, FieldKind kind);
    void keep(Field&& field);

    std::vector<Field> fields_;
    std::optional<Field> match_;  // a lookup's one field, kept without a heap allocation
    std::vector<Operation> operations_;
    std::string_view only_;
    bool filtered_ = false;
};

}  // namespace engine
