/*
 * Builds a fixed set of copies of a template and hands them out in rotation. initialize() fills
 * copies_ once, and next() searches it starting after cursor_, the index handed out last. A copy's
 * own active flag is the sole mark of its being in use: next() does not set it, so the caller
 * activates the copy it gets and deactivates it to give it back.
 */
#include "kit/object_cache/object_cache.h"

#include <string>

#include "engine/core/log.h"

namespace kit {

void ObjectCache::initialize(engine::GameObject& holder) {
    if (initialized_) return;
    // Set before the checks, so a failed setup is not tried again and its error is logged once.
    initialized_ = true;
    if (!objectTemplate) {
        engine::logError("Object cache on " + holder.name() + " has no template to copy");
        return;
    }
    if (cacheSize < 1) {
        engine::logError("Object cache of " + objectTemplate.name + " has size " + std::to_string(cacheSize) +
                         "; it makes no copies");
        return;
    }
    // The copies are built inactive, so none of their hooks runs before it is handed out.
    const engine::Template source = objectTemplate;
    // The wrapper holds its own copy of the template, so it does not depend on the objectTemplate
    // member, and it switches the object off as the last step of building.
    const engine::Template inactive{source.name, [source](engine::GameObject& copy) {
                                        source.build(copy);
                                        copy.setActive(false);
                                    }};
    copies_.reserve(static_cast<std::size_t>(cacheSize));
    for (int i = 0; i < cacheSize; ++i) {
        engine::GameObject* copy = engine::instantiate(inactive, {}, {}, &holder);
        // A failed copy ends the filling early, which is why next() counts copies_ and not
        // cacheSize.
        if (!copy) return;
        copy->setName(source.name + " " + std::to_string(i));
        copies_.emplace_back(*copy);
    }
}

engine::GameObject* ObjectCache::next() {
    const int count = static_cast<int>(copies_.size());
    if (count == 0) {
        engine::logError("Object cache of " + objectTemplate.name + " has no copies to hand out");
        return nullptr;
    }
    for (int step = 1; step <= count; ++step) {
        // The cursor starts at -1, so the first search begins at index 0. With 3 copies and the
        // cursor at 1, the order is 2, 0, 1: the copy handed out last is tried last.
        int index = (cursor_ + step) % count;
        engine::GameObject* copy = copies_[static_cast<std::size_t>(index)].get();
        // A destroyed copy reads as null here and keeps its slot, so the indices of the others do
        // not shift.
        if (copy && !copy->activeSelf()) {
            cursor_ = index;
            return copy;
        }
    }
    engine::logInfo("Spawn of " + objectTemplate.name + " exceeds cache size of " + std::to_string(count) +
                    "! Reusing already active object.");
    // Every copy is out: the next in turn is the one handed out longest ago. Destroyed copies are skipped.
    for (int step = 1; step <= count; ++step) {
        int index = (cursor_ + step) % count;
        if (engine::GameObject* copy = copies_[static_cast<std::size_t>(index)].get()) {
            cursor_ = index;
            return copy;
        }
    }
    engine::logError("Every copy of " + objectTemplate.name + " in its cache was destroyed");
    return nullptr;
}

void ObjectCache::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, objectTemplate);
    COMMANDO_FIELD(fields, cacheSize);
    fields.addReadOnly("copies", [this] {
        std::string text = "[";
        for (std::size_t i = 0; i < copies_.size(); ++i)
            text += (i ? ", " : "") + engine::FieldList::describe(copies_[i].get()) +
                    (copies_[i] && copies_[i]->activeSelf() ? " (active)" : "");
        return text + "]";
    });
    fields.addReadOnly("lastIndex", [this] { return std::to_string(cursor_); });
}

}  // namespace kit
