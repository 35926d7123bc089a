/*
 * Turns members of components and structs into fields that can be read and written as text or
 * typed values. The overloads that take a member wrap it in closures holding a reference, so such
 * a Field is usable only while the member stays at the same address. Adding a field asks wanted()
 * first and ends in keep(), which appends it or holds it as the answer to a single-name lookup.
 * Reading recurses through records and lists, while writing works on leaves and object references.
 */
#include "engine/core/field_list.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A value converted to a kind where nothing is lost: an integer widens to a float, a text parses,
// and anything becomes a text by its text form.
std::optional<Value> convert(const Value& value, Value::Kind kind) {
    // Nothing narrows: an integer 3 given to a float field becomes 3.0, and the text "2" can parse
    // into an integer, but a float 2.0 given to an integer field matches no branch and yields
    // nullopt.
    if (value.kind() == kind) return value;
    if (kind == Value::Kind::Float && value.kind() == Value::Kind::Integer) return Value(value.asFloat());
    if (kind == Value::Kind::Text && !value.empty()) return Value(value.text());
    if (value.kind() == Value::Kind::Text) return Value::parse(kind, value.asString());
    return std::nullopt;
}

}  // namespace

std::string Field::read() const {
    switch (kind) {
        case FieldKind::Leaf: return get().text();
        case FieldKind::Object: return FieldList::describe(object());
        case FieldKind::Component: return FieldList::describe(component());
        // The members are listed afresh on each read, so the text shows their current values, and
        // nested records and lists come out by recursion.
        case FieldKind::Record: {
            FieldList list;
            members(list);
            std::string text = "{";
            for (std::size_t i = 0; i < list.fields().size(); ++i)
                text += (i ? ", " : "") + list.fields()[i].name + ": " + list.fields()[i].read();
            return text + "}";
        }
        case FieldKind::List: {
            std::string text = "[";
            for (int i = 0, n = count(); i < n; ++i) text += (i ? ", " : "") + element(i).read();
            return text + "]";
        }
    }
    return {};
}

bool Field::write(std::string_view text) const {
    if (!set) return false;
    if (kind == FieldKind::Object) return set(Value(std::string(text)));
    if (kind != FieldKind::Leaf) return false;
    std::optional<Value> parsed = Value::parse(valueKind, text);
    // set runs only after a successful parse, so text that does not fit leaves the member as it
    // was. A false from set itself, such as for an unknown template name, is passed on.
    return parsed && set(*parsed);
}

bool Field::assign(const Value& value) const {
    if (!set) return false;
    // References are set by name, so only a text passes: an integer 12 would become "12" for a
    // text leaf but is refused here.
    if (kind == FieldKind::Object) return value.kind() == Value::Kind::Text && set(value);
    if (kind != FieldKind::Leaf) return false;
    std::optional<Value> converted = convert(value, valueKind);
    return converted && set(*converted);
}

Field FieldList::named(std::string_view name, FieldKind kind) {
    Field f;
    f.name = std::string(name);
    f.kind = kind;
    return f;
}

void FieldList::addLeaf(std::string_view name, Value::Kind kind, std::function<Value()> get,
                        std::function<bool(const Value&)> set) {
    if (!wanted(name)) return;
    Field f = named(name, FieldKind::Leaf);
    f.valueKind = kind;
    f.get = std::move(get);
    f.set = std::move(set);
    keep(std::move(f));
}

void FieldList::addRecord(std::string_view name, std::function<void(FieldList&)> members) {
    if (!wanted(name)) return;
    Field f = named(name, FieldKind::Record);
    f.members = std::move(members);
    keep(std::move(f));
}

void FieldList::addReadOnly(std::string_view name, std::function<std::string()> read) {
    if (!wanted(name)) return;
    addLeaf(name, Value::Kind::Text, [read = std::move(read)] { return Value(read()); }, nullptr);
}

void FieldList::addEvent(std::string_view name, Value::Kind passes, std::function<std::string()> read,
                         std::function<void(EventBinding, std::function<void(const Value&)>)> bind,
                         std::function<std::vector<EventBinding>()> bindings) {
    if (!wanted(name)) return;
    Field f = named(name, FieldKind::Leaf);
    // The text kind describes the listing of listeners; the kind handed to bound calls is kept
    // apart in eventValue. With set left empty, write and assign refuse the field.
    f.valueKind = Value::Kind::Text;
    f.get = [read = std::move(read)] { return Value(read()); };
    f.eventValue = passes;
    f.bind = std::move(bind);
    f.bindings = std::move(bindings);
    keep(std::move(f));
}

void FieldList::addCustom(std::string_view name, std::function<std::string()> read,
                          std::function<bool(std::string_view)> write) {
    if (!wanted(name)) return;
    addLeaf(name, Value::Kind::Text, [read = std::move(read)] { return Value(read()); },
            [write = std::move(write)](const Value& v) { return write(v.asString()); });
}

void FieldList::add(std::string_view name, Quaternion& field) {
    if (!wanted(name)) return;
    addLeaf(name, Value::Kind::Vector, [&field] { return Value(field.eulerAngles()); },
            [&field](const Value& v) { return field = Quaternion::euler(v.asVector3()), true; });
}

void FieldList::add(std::string_view name, Template& field) {
    if (!wanted(name)) return;
    addLeaf(name, Value::Kind::Text, [&field] { return Value(field ? field.name : std::string("none")); },
            [&field](const Value& v) {
                const std::string text = v.asString();
                if (text == "none") return field = Template{}, true;
                // The lookup happens on each write, in the library current at that moment; an
                // unknown name leaves the field unchanged.
                const Template* found = TemplateLibrary::current().find(text);
                if (!found) return false;
                field = *found;
                return true;
            });
}

void FieldList::add(std::string_view name, Ref<GameObject>& field) {
    if (!wanted(name)) return;
    Field f = named(name, FieldKind::Object);
    f.object = [&field]() -> GameObject* { return field.get(); };
    f.storage = &field;
    f.set = [&field](const Value& v) {
        std::string text = v.asString();
        // describe() gives the same word for an empty reference, so a value that was read can be
        // written back.
        if (text == "none") return field = nullptr, true;
        GameObject* found = World::current().find(text);
        if (!found) return false;
        field = *found;
        return true;
    };
    f.point = [&field](GameObject* target) { return field = target, true; };
    keep(std::move(f));
}

void FieldList::keep(Field&& field) {
    // In a lookup the first match stays and later ones are dropped, which agrees with the full
    // list, where find returns the earliest of equal names.
    if (filtered_ && !match_) match_ = std::move(field);
    else if (!filtered_) fields_.push_back(std::move(field));
}

const Field* FieldList::find(std::string_view name) const {
    if (filtered_) return match_ && match_->name == name ? &*match_ : nullptr;
    for (const Field& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

// The entry stays in place with its contents moved out, so take a name only once per list.
std::optional<Field> FieldList::take(std::string_view name) {
    if (filtered_) return match_ && match_->name == name ? std::move(match_) : std::nullopt;
    for (Field& f : fields_)
        if (f.name == name) return std::move(f);
    return std::nullopt;
}

const Operation* FieldList::findOperation(std::string_view name) const {
    for (const Operation& o : operations_)
        if (o.name == name) return &o;
    return nullptr;
}

std::string FieldList::describe(const GameObject* object) { return object ? object->name() : "none"; }

// A component of type Door on an object named Gate reads as "Gate (Door)"; the component must
// already belong to an object.
std::string FieldList::describe(const Component* component) {
    return component ? component->gameObject().name() + " (" + std::string(component->typeName()) + ")" : "none";
}

}  // namespace engine
