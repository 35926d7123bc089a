/*
 * Turns written paths to game data into reads, writes, operation calls and lookups on live
 * components. parsePath consumes text from the front into a target and its steps, and
 * InspectorPath::text writes them back. Each request goes through resolve, which finds the target
 * with findTarget, walks the steps and hands back a Place describing where the walk ended or why
 * it stopped. read, write, call and reach check that Place's status before they use what it points
 * to. Problems with a path come back as Missing (nothing there now) or Invalid (wrong in itself),
 * with a reason that quotes the path as far as it got.
 */
#include "engine/core/field_paths.h"

#include <array>
#include <charconv>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Plain ASCII ranges, independent of the locale. The path's own marks (. [ # @) fall outside them,
// and that is how a name ends.
bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Cuts the longest run of name characters off the front of text: "Guard#2.hp" gives "Guard" and
// leaves "#2.hp". The result is empty, and text unchanged, when the first character is no name
// character. The view points into the caller's buffer, so copy it to keep it.
std::string_view takeName(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && isNameCharacter(text[n])) ++n;
    std::string_view name = text.substr(0, n);
    text.remove_prefix(n);
    return name;
}

bool takeNumber(std::string_view& text, int& out) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    if (n == 0) return false;
    // The scan above accepts digits alone, so a sign is refused before this point. What can still
    // fail here is a number too large for int, and text is then left unconsumed.
    auto [end, ec] = std::from_chars(text.data(), text.data() + n, out);
    if (ec != std::errc()) return false;
    text.remove_prefix(n);
    return true;
}

// Lets every parse error be a single return statement: the reason is stored if the caller asked
// for one, and the empty optional converts to parsePath's result.
std::optional<InspectorPath> failed(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Widget properties a path may end in: the name it is written with and the field that holds it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> widgetProperties{{
    {"text", "text"}, {"fill", "fillAmount"}, {"value", "value"}, {"isOn", "isOn"}, {"interactable", "interactable"},
    {"alpha", "alpha"}}};

// Maps a property to the field behind it, such as "fill" to "fillAmount". An empty view means the
// name is no widget property, which callers test with empty(). The views refer to string literals,
// so they stay valid.
std::string_view widgetField(std::string_view property) {
    for (auto [name, field] : widgetProperties)
        if (name == property) return field;
    return {};
}

// Calls visit on every live component of the loaded scenes in scene order until it returns true.
template <class Visit>
bool visitComponents(GameObject& object, Visit& visit) {
    // An object's own components come before those of its children, so in a parent and child of
    // the same class the parent's component has the lower ordinal.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->alive() && visit(*c)) return true;
    }
    // A true from any depth is passed straight up, which ends the whole walk rather than one
    // branch of it.
    for (std::size_t i = 0; i < object.children().size(); ++i)
        if (visitComponents(*object.children()[i], visit)) return true;
    return false;
}

// The same visitor serves both scenes, so a count kept in it carries on from one to the other:
// with two Guards in the active scene, Guard#3 is the first Guard among the survivors.
template <class Visit>
void visitLoadedScenes(World& world, Visit visit) {
    for (const Scene* scene : {&world.scenes().active(), &world.scenes().survivors()})
        for (std::size_t i = 0; i < scene->rootObjects().size(); ++i)
            if (visitComponents(*scene->rootObjects()[i], visit)) return;
}

// Whether an object goes by this name: its own, or with '/' its names up the hierarchy as far as the
// name goes ("Mission 1/Battlefield/Guard 0" is a Guard 0 in a Battlefield in Mission 1).
bool namedAs(const GameObject& object, std::string_view name) {
    // Works from the last part back to the first while climbing from the object. For "Yard/Guard
    // 0" it compares "Guard 0" with the object, then "Yard" with its parent, and succeeds because
    // no slash is left. Ancestors above the first part are not looked at.
    const GameObject* at = &object;
    for (;;) {
        const std::size_t slash = name.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
        // The null check covers a name with more parts than the object has ancestors.
        if (!at || at->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        name = name.substr(0, slash);
        at = at->parent();
    }
}

// The one field of a component with that name (and the list that holds it).
const Field* ownField(Component& component, std::string_view name, FieldList& into) {
    // The list is rebuilt for this one name, which discards whatever an earlier lookup left in it.
    // Callers reuse one scratch list and take the field out before the next lookup.
    into = FieldList(name);
    component.listFields(into);
    return into.find(name);
}

}  // namespace

// Must stay in step with parsePath, since messages show this form. An object name takes precedence
// over the ordinal, and ordinal 1 is left out as the default: class Door, ordinal 2, steps open
// and 0 give Door#2.open[0].
std::string InspectorPath::text() const {
    std::string out = className;
    if (objectName) {
        out += "@\"";
        for (char c : *objectName) {
            if (c == '"' || c == '\\') out += '\\';
            // A line break becomes a backslash and an n, and the continue keeps the raw character
            // from being added as well.
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            out += c;
        }
        out += '"';
    } else if (ordinal != 1) {
        out += "#" + std::to_string(ordinal);
    }
    for (const PathStep& step : steps) out += step.isIndex() ? "[" + std::to_string(step.index) + "]" : "." + step.name;
    return out;
}

// rest shrinks from the front as parts are recognised, and parsing succeeds when nothing is left.
// On success error is not touched, so judge by the returned optional and not by the string.
std::optional<InspectorPath> parsePath(std::string_view text, std::string* error) {
    InspectorPath path;
    std::string_view rest = text;
    path.className = std::string(takeName(rest));
    if (path.className.empty()) return failed(error, "a path starts with a class name");
    // A target has an ordinal or an object name, not both: after #2, an @ reaches the step loop
    // below and is refused as unexpected.
    if (!rest.empty() && rest.front() == '#') {
        rest.remove_prefix(1);
        if (!takeNumber(rest, path.ordinal) || path.ordinal < 1)
            return failed(error, "# is followed by a number from 1");
    } else if (!rest.empty() && rest.front() == '@') {
        rest.remove_prefix(1);
        if (rest.empty() || rest.front() != '"') return failed(error, "@ is followed by a quoted object name");
        rest.remove_prefix(1);
        std::string name;
        // Dots, brackets and spaces are ordinary characters inside the quotes. The loop ends well
        // at an unescaped quote alone; running out of text, even right after a backslash, is an
        // error.
        for (;;) {
            if (rest.empty()) return failed(error, "the object name has no closing quote");
            char c = rest.front();
            rest.remove_prefix(1);
            if (c == '"') break;
            if (c == '\\') {
                if (rest.empty()) return failed(error, "the object name has no closing quote");
                char e = rest.front();
                rest.remove_prefix(1);
                if (e == 'n') c = '\n';
                else if (e == '"' || e == '\\') c = e;
                else return failed(error, std::string("unknown escape \\") + e);
            }
            name += c;
        }
        path.objectName = std::move(name);
    }
    while (!rest.empty()) {
        if (rest.front() == '.') {
            rest.remove_prefix(1);
            std::string_view name = takeName(rest);
            // An empty name has to be refused here because PathStep uses it to mark an index, so
            // the step would silently become [0].
            if (name.empty()) return failed(error, "a . is followed by a field name");
            path.steps.push_back(PathStep{std::string(name), 0});
        } else if (rest.front() == '[') {
            rest.remove_prefix(1);
            int index = 0;
            if (!takeNumber(rest, index) || rest.empty() || rest.front() != ']')
                return failed(error, "an index is a number from 0 in [ ]");
            rest.remove_prefix(1);
            path.steps.push_back(PathStep{{}, index});
        } else {
            return failed(error, "unexpected '" + std::string(1, rest.front()) + "' in the path");
        }
    }
    return path;
}

// The position of resolve's walk and, at its end, the answer. If property is None, the place is
// the field when one is set, otherwise the component, otherwise the object. path is borrowed from
// the caller, so a Place must not outlive the path it was made from.
struct Inspector::Place {
    enum class Property { None, Active, Enabled, Exists, Count, Position, Rotation, Forward };
    Status status = Status::Found;
    std::string reason;
    // Stays set while field moves deeper through records and lists. It is null once an object
    // reference has been followed, and while walking a class-wide field that was reached without
    // an instance.
    Component* component = nullptr;
    GameObject* object = nullptr;
    std::optional<Field> field;
    Property property = Property::None;
    // What a final .exists reads as. It starts true and is cleared when a target, reference or
    // list element turns out to be absent.
    bool exists = true;
    const InspectorPath* path = nullptr;
    std::size_t reached = 0;  // steps of the path taken so far

    // The path so far, for messages (built only when one is needed).
    std::string where() const {
        // Cuts a copy down to the steps taken: for Guard.target.hp with reached at 1 the message
        // says Guard.target.
        InspectorPath so = *path;
        so.steps.resize(std::min(reached, so.steps.size()));
        return so.text();
    }

    // Returns the place itself so that resolve can record and return in one statement. The other
    // members keep their last values, so status has to be checked before they are used.
    Place& fail(Status s, std::string why) {
        status = s;
        reason = std::move(why);
        return *this;
    }
    // Dropping the field makes the next step look for a member of the component instead of reading
    // on inside the old field.
    void reachComponent(Component* c) {
        component = c;
        object = c ? &c->gameObject() : nullptr;
        field.reset();
    }
    void reachObject(GameObject* o) {
        component = nullptr;
        object = o;
        field.reset();
    }
};

// With keepTargets_ on, an earlier find is reused without comparing names or order again, which is
// why it must be forgotten after changes. A kept Ref that gives null falls through to a new scan.
// Misses are not stored, so a component that appears later is found by the next request.
Component* Inspector::findTarget(const InspectorPath& path) const {
    if (keepTargets_)
        for (const KnownTarget& known : targets_)
            if (known.ordinal == path.ordinal && known.className == path.className && known.objectName == path.objectName)
                if (Component* kept = known.component.get()) return kept;
    Component* found = nullptr;
    // Counts components of the right class, from 1. For ordinal 2 the first raises it to 1 and is
    // passed over, the second raises it to 2 and is taken. With an object name it is unused: the
    // first match in scene order wins.
    int seen = 0;
    visitLoadedScenes(world_, [&](Component& c) {
        if (c.typeName() != path.className) return false;
        if (path.objectName) {
            if (!namedAs(c.gameObject(), *path.objectName)) return false;
        } else if (++seen < path.ordinal) {
            return false;
        }
        found = &c;
        return true;
    });
    if (keepTargets_ && found) targets_.push_back(KnownTarget{path.className, path.ordinal, path.objectName, *found});
    return found;
}

// No registry, an unregistered class and a class without a class-wide listing all give nullptr,
// the same answer as a missing field.
const Field* Inspector::classField(std::string_view className, std::string_view name, FieldList& into) const {
    if (!registry_) return nullptr;
    const ComponentRegistry::Entry* entry = registry_->find(className);
    if (!entry || !entry->classFields) return nullptr;
    into = FieldList(name);
    entry->classFields(into);
    return into.find(name);
}

// Walks the first stepCount steps. call passes one fewer than the path has, because its last step
// names an operation. The loop keeps this invariant: whenever no field is set, object is not null.
Inspector::Place Inspector::resolve(const InspectorPath& path, std::size_t stepCount) const {
    using Property = Place::Property;
    Place place;
    place.path = &path;
    Component* target = findTarget(path);
    FieldList scratch;
    std::size_t first = 0;
    if (target) {
        place.reachComponent(target);
    } else if (registry_ && !registry_->find(path.className)) {
        // A class the registry does not know can never turn up, hence Invalid. Without a registry
        // this cannot be told, and the target is reported as Missing.
        return place.fail(Status::Invalid, "no class " + path.className);
    } else if (!path.objectName && path.ordinal == 1 && stepCount > 0 && !path.steps[0].isIndex() &&
               classField(path.className, path.steps[0].name, scratch)) {
        // A class-wide field needs no instance.
        place.field = scratch.take(path.steps[0].name);
        // The class-wide field used up step 0, so the loop starts at step 1. Component and object
        // stay null until a reference is followed.
        place.reached = 1;
        first = 1;
    } else {
        place.exists = false;
        // The message names the target without its steps: for Door#2.open it says there is no
        // Door#2.
        InspectorPath alone = path;
        alone.steps.clear();
        return place.fail(Status::Missing, "no " + alone.text() + " in the loaded scenes");
    }

    for (std::size_t i = first; i < stepCount; ++i) {
        const PathStep& step = path.steps[i];
        place.reached = i;
        // Measured against the whole path, not stepCount. In the part that call resolves, no step
        // is the last, so names such as active or count are not taken as properties there.
        const bool last = i + 1 == path.steps.size();
        // An index: an element of a list.
        if (step.isIndex()) {
            if (!place.field || place.field->kind != FieldKind::List)
                return place.fail(Status::Invalid, place.where() + " is not a list");
            int count = place.field->count();
            // Raised before the range check so that the message includes the index. With 3
            // elements, [2] is the last valid one and [3] is Missing, not Invalid, since the list
            // may grow.
            place.reached = i + 1;
            if (step.index >= count) {
                place.exists = false;
                return place.fail(Status::Missing, place.where() + " is past the end (" + std::to_string(count) + " elements)");
            }
            place.field = place.field->element(step.index);
            continue;
        }
        const std::string& name = step.name;
        // Has to come before references are followed: an empty reference is then answered with
        // false instead of ending the walk as Missing.
        if (last && name == "exists") {
            if (place.field && place.field->kind == FieldKind::Object) place.exists = place.field->object() != nullptr;
            if (place.field && place.field->kind == FieldKind::Component) place.exists = place.field->component() != nullptr;
            place.property = Property::Exists;
            place.reached = i + 1;
            return place;
        }
        // A reference is followed before its target's fields are read.
        if (place.field && place.field->kind == FieldKind::Component) {
            Component* c = place.field->component();
            if (!c) {
                place.exists = false;
                return place.fail(Status::Missing, place.where() + " is empty");
            }
            place.reachComponent(c);
        } else if (place.field && place.field->kind == FieldKind::Object) {
            GameObject* o = place.field->object();
            if (!o) {
                place.exists = false;
                return place.fail(Status::Missing, place.where() + " is empty");
            }
            place.reachObject(o);
        }
        // References have been followed by now, so a field still set here is a list, a record or a
        // plain value, and just the first two lead any further.
        if (place.field) {
            if (place.field->kind == FieldKind::List) {
                if (last && name == "count") {
                    place.property = Property::Count;
                    place.reached = i + 1;
                    return place;
                }
                return place.fail(Status::Invalid, place.where() + " is a list: index it with [K] or read .count");
            }
            if (place.field->kind != FieldKind::Record)
                return place.fail(Status::Invalid, place.where() + " is a value and has no field " + name);
            FieldList members(name);
            place.field->members(members);
            if (!members.find(name)) return place.fail(Status::Invalid, place.where() + " has no field " + name);
            place.field = members.take(name);
            continue;
        }
        // The placement of the object reached: .transform.position, .rotation (Euler angles in
        // degrees) or .forward, in world space.
        if (name == "transform") {
            // Looks one step ahead and takes both steps together. It matches when exactly one step
            // follows, so .transform alone and .transform.position.x are both refused.
            const std::string_view what = i + 2 == path.steps.size() ? std::string_view(path.steps[i + 1].name) : "";
            place.property = what == "position"   ? Property::Position
                             : what == "rotation" ? Property::Rotation
                             : what == "forward"  ? Property::Forward
                                                  : Property::None;
            if (place.property == Property::None)
                return place.fail(Status::Invalid, place.where() + ".transform ends in .position, .rotation or .forward");
            place.reached = i + 2;
            return place;
        }
        if (last && name == "active") {
            place.property = Property::Active;
            place.reached = i + 1;
            return place;
        }
        if (last && name == "enabled") {
            if (!place.component) return place.fail(Status::Invalid, place.where() + " is an object: .enabled is a component's");
            place.property = Property::Enabled;
            place.reached = i + 1;
            return place;
        }
        // A field of the component reached, its class-wide field, or (for an object, or a widget
        // property) the field of the first component on the object that has it.
        if (place.component) {
            // The component's own field hides a class-wide one of the same name.
            if (ownField(*place.component, name, scratch)) {
                place.field = scratch.take(name);
                continue;
            }
            if (classField(place.component->typeName(), name, scratch)) {
                place.field = scratch.take(name);
                continue;
            }
        }
        std::string_view fieldName = name;
        if (last && !widgetField(name).empty()) fieldName = widgetField(name);
        // A game object reached by reference has no fields of its own, so any name is looked up on
        // its components. From a component the search spreads to its object for a final widget
        // property alone.
        const bool searchObject = !place.component || (last && !widgetField(name).empty());
        bool found = false;
        if (searchObject)
            for (std::size_t k = 0; k < place.object->components().size() && !found; ++k) {
                Component* c = place.object->components()[k].get();
                if (!c->alive() || c == place.component) continue;
                if (ownField(*c, fieldName, scratch)) {
                    place.field = scratch.take(fieldName);
                    found = true;
                }
            }
        if (found) continue;
        if (place.component)
            return place.fail(Status::Invalid, std::string(place.component->typeName()) + " has no field " + name);
        return place.fail(Status::Invalid, "object " + place.object->name() + " has no component with a field " + name);
    }
    // The walk is complete, so where() now names everything that was resolved.
    place.reached = stepCount;
    return place;
}

namespace {

Inspector::Result outcome(Inspector::Status status, std::string reason) {
    Inspector::Result r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

}  // namespace

Inspector::Result Inspector::read(const InspectorPath& path) const {
    Place place = resolve(path, path.steps.size());
    const bool asksExists = !path.steps.empty() && path.steps.back().name == "exists";
    Result result;
    // Missing is turned into a successful false, but Invalid is still reported, so a misspelled
    // field does not pass for an absent one.
    if (place.status == Status::Missing && asksExists) {
        result.value = false;
        return result;
    }
    if (place.status != Status::Found) return outcome(place.status, place.reason);
    result.component = place.component;
    result.object = place.object;
    // No further null checks are needed: resolve sets Enabled when it has a component, Count when
    // it has a list field, and Active and the placement properties when it has an object.
    switch (place.property) {
        case Place::Property::Exists: result.value = place.exists; return result;
        case Place::Property::Active: result.value = place.object->activeSelf(); return result;
        case Place::Property::Enabled: result.value = place.component->enabled(); return result;
        case Place::Property::Count: result.value = place.field->count(); return result;
        case Place::Property::Position: result.value = place.object->transform().position(); return result;
        case Place::Property::Rotation: result.value = place.object->transform().eulerAngles(); return result;
        case Place::Property::Forward: result.value = place.object->transform().forward(); return result;
        case Place::Property::None: break;
    }
    if (!place.field) {
        result.value = place.component ? FieldList::describe(place.component) : FieldList::describe(place.object);
    } else if (place.field->kind == FieldKind::Leaf) {
        result.value = place.field->get();
    } else {
        result.value = place.field->read();
    }
    return result;
}

Inspector::Result Inspector::write(const InspectorPath& path, const Value& value) const {
    Place place = resolve(path, path.steps.size());
    if (place.status != Status::Found) return outcome(place.status, place.reason);
    switch (place.property) {
        case Place::Property::Active:
            // The kind must be Bool itself; an integer 1 is not accepted as true.
            if (value.kind() != Value::Kind::Bool) return outcome(Status::Invalid, place.where() + " takes true or false");
            place.object->setActive(value.asInt() != 0);
            // A default Result has the status Found, so returning an empty one reports success.
            return {};
        case Place::Property::Enabled:
            if (value.kind() != Value::Kind::Bool) return outcome(Status::Invalid, place.where() + " takes true or false");
            place.component->setEnabled(value.asInt() != 0);
            return {};
        case Place::Property::None: break;
        default: return outcome(Status::Invalid, place.where() + " cannot be written");
    }
    // Without a field the path ends at a component or object itself, which cannot be replaced by a
    // value.
    if (!place.field || !place.field->writable()) return outcome(Status::Invalid, place.where() + " cannot be written");
    if (!place.field->assign(value))
        return outcome(Status::Invalid, place.where() + " does not take the value " + value.text());
    return {};
}

// Resolves all steps but the last, finds the operation that the last one names, checks the
// argument and then runs it. Every refusal is returned before game code runs.
Inspector::Result Inspector::call(const InspectorPath& path, const Value& argument) const {
    if (path.steps.empty() || path.steps.back().isIndex())
        return outcome(Status::Invalid, path.text() + " does not end in an operation name");
    const std::string& name = path.steps.back().name;
    Place place = resolve(path, path.steps.size() - 1);
    const Operation* operation = nullptr;
    FieldList list(name);
    std::string className = path.className;
    // With one step, resolve was given none to walk, so Missing means that the class has no
    // instance now. An object name or another ordinal asks for a particular instance and does not
    // fall back to the class.
    if (place.status == Status::Missing && path.steps.size() == 1 && !path.objectName && path.ordinal == 1) {
        // A class-wide operation needs no instance.
        if (registry_)
            if (const ComponentRegistry::Entry* entry = registry_->find(path.className); entry && entry->classFields) {
                entry->classFields(list);
                operation = list.findOperation(name);
            }
        if (!operation) return outcome(place.status, place.reason);
    } else {
        if (place.status != Status::Found) return outcome(place.status, place.reason);
        Component* component = place.component;
        // A reference at the end is followed here because resolve stops on it: for
        // Guard.weapon.fire it ends at the field weapon, and fire is looked up on the component
        // that weapon refers to.
        if (place.field && place.field->kind == FieldKind::Component) component = place.field->component();
        else if (place.field) return outcome(Status::Invalid, place.where() + " is not a component");
        if (!component) return outcome(Status::Missing, place.where() + " is empty");
        component->listFields(list);
        operation = list.findOperation(name);
        className = std::string(component->typeName());
        if (!operation && registry_)
            if (const ComponentRegistry::Entry* entry = registry_->find(className); entry && entry->classFields) {
                // Adds the class-wide entries to the same list. The instance was searched first,
                // so its own operation wins over a class-wide one of the same name.
                entry->classFields(list);
                operation = list.findOperation(name);
            }
    }
    if (!operation) return outcome(Status::Invalid, className + " has no operation " + name);
    Component* owner = place.status == Status::Found ? place.component : nullptr;
    if (owner && place.field) owner = place.field->component();
    Value given = argument;
    if (operation->parameter == Value::Kind::None && !given.empty())
        return outcome(Status::Invalid, name + " takes no argument");
    // A whole number is accepted where a float is expected, so 3 is passed as a float. The reverse
    // is refused: 2.5 for an integer operation fails the check below.
    if (operation->parameter == Value::Kind::Float && given.kind() == Value::Kind::Integer) given = given.asFloat();
    if (operation->parameter != Value::Kind::None && given.kind() != operation->parameter)
        return outcome(Status::Invalid, name + " takes " +
                                            (operation->parameter == Value::Kind::Integer ? "an integer"
                                             : operation->parameter == Value::Kind::Float ? "a float"
                                                                                          : "a text"));
    // Game code that fails becomes an error line, as it would from a button.
    if (owner) {
        owner->guard(name, [&] { operation->call(given); });
        return {};
    }
    try {
        operation->call(given);
    } catch (const std::exception& e) {
        // The failure goes to the log and the result is still Found: it says that the operation
        // was found and started, not that it succeeded.
        logError(className + "." + name + " failed: " + e.what());
    }
    return {};
}

// Unlike read, which describes a reference as text, this follows one at the end of the path and
// returns what it points to.
Inspector::Result Inspector::reach(const InspectorPath& path) const {
    Place place = resolve(path, path.steps.size());
    if (place.status != Status::Found) return outcome(place.status, place.reason);
    Result result;
    // A property such as .active is a value of an object, not something that can be reached.
    if (place.property != Place::Property::None) return outcome(Status::Invalid, place.where() + " is a property");
    if (!place.field) {
        result.component = place.component;
        result.object = place.object;
        return result;
    }
    if (place.field->kind == FieldKind::Component) {
        result.component = place.field->component();
        if (!result.component) return outcome(Status::Missing, place.where() + " is empty");
        // For a component its object is filled in too. For an object reference, below, component
        // stays null.
        result.object = &result.component->gameObject();
        return result;
    }
    if (place.field->kind == FieldKind::Object) {
        result.object = place.field->object();
        if (!result.object) return outcome(Status::Missing, place.where() + " is empty");
        return result;
    }
    return outcome(Status::Invalid, place.where() + " is not a component or an object");
}

}  // namespace engine
