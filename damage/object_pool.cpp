/*
 * Hands out ready-made copies by template name and takes them back by deactivating them. Spawn
 * records each pooled copy in activeCachedObjects, and Destroy relies on that record to tell a
 * copy to keep from an object to destroy. Both are static and work through the current pool;
 * without one they create and destroy directly.
 */
#include "damage/object_pool.h"

#include "engine/core/class_state.h"
#include "engine/core/world.h"

namespace commando {

engine::Ref<Spawner> Spawner::spawner;

namespace {
const bool objectPoolStateRegistered = engine::registerClassState(Spawner::spawner);
}  // namespace

void Spawner::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, caches);
    fields.addReadOnly("activeCachedObjects", [this] {
        int out = 0;
        for (const auto& [key, entry] : activeCachedObjects) out += entry.object && entry.handedOut ? 1 : 0;
        return std::to_string(out) + " of " + std::to_string(activeCachedObjects.size()) + " out";
    });
}

void Spawner::listClassFields(engine::FieldList& fields) {
    fields.addReadOnly("spawner", [] { return engine::FieldList::describe(spawner.get()); });
}

void Spawner::onCreated() {
    spawner = *this;
    std::size_t total = 0;
    for (kit::ObjectCache& cache : caches) {
        cache.initialize(gameObject());
        // A negative size counts as 0; cast unchecked, it would become a huge number to reserve.
        total += static_cast<std::size_t>(std::max(cache.cacheSize, 0));
    }
    activeCachedObjects.reserve(total);
}

bool Spawner::handedOut(const engine::GameObject& object) const {
    auto found = activeCachedObjects.find(&object);
    return found != activeCachedObjects.end() && found->second.object && found->second.handedOut;
}

engine::GameObject* Spawner::Spawn(const engine::Template& from, engine::Vector3 position, engine::Quaternion rotation) {
    if (Spawner* pool = spawner.get(); pool && !pool->caches.empty()) {
        kit::ObjectCache* match = nullptr;
        for (kit::ObjectCache& cache : pool->caches)
            if (cache.objectTemplate.name == from.name) match = &cache;  // the last one that matches
        // When no cache matches, or the matching one yields no copy, the call falls through to a
        // fresh instance. That one is not recorded, so Destroy really destroys it.
        if (match)
            if (engine::GameObject* copy = match->next()) {
                copy->setParent(&pool->gameObject());
                copy->transform().setPosition(position);
                copy->transform().setRotation(rotation);
                // Activation follows placement, so that components it wakes, such as Ball or
                // AutoDespawn, start at the new position.
                copy->setActive(true);
                pool->activeCachedObjects[copy] = CachedObject{*copy, true};
                return copy;
            }
    }
    return engine::instantiate(from, position, rotation);
}

void Spawner::Destroy(engine::GameObject& objectToDestroy) {
    if (Spawner* pool = spawner.get()) {
        auto found = pool->activeCachedObjects.find(&objectToDestroy);
        // An entry counts only while it still names this object (an address can be reused after a destroy).
        if (found != pool->activeCachedObjects.end() && found->second.object.get() == &objectToDestroy) {
            objectToDestroy.setActive(false);
            // The entry stays, only marked as back. A second Destroy on the same copy still finds
            // it and deactivates it again instead of destroying an object the cache owns.
            found->second.handedOut = false;
            return;
        }
    }
    engine::destroy(objectToDestroy);
}

}  // namespace commando
