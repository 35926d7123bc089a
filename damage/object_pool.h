#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"
#include "kit/object_cache/object_cache.h"

namespace commando {

// The object pool: pre-made inactive copies of templates (one cache per template) handed out and
// taken back, so play creates and destroys nothing. Objects it did not hand out are destroyed.
class Spawner : public engine::Component {
    ENGINE_COMPONENT(Spawner)
public:
    struct CachedObject {
        engine::Ref<engine::GameObject> object;
        bool handedOut = false;
    };

    std::vector<kit::ObjectCache> caches;
    // Every object the pool handed out: true while out, false once back.
    std::unordered_map<const engine::GameObject*, CachedObject> activeCachedObjects;

    // Class-wide: the pool in use, the last one created.
    static engine::Ref<Spawner> spawner;

    // An active object made from the template at that place: a pooled copy when a cache holds it.
    static engine::GameObject* Spawn(const engine::Template& from, engine::Vector3 position, engine::Quaternion rotation);
    // Back to the pool when the pool handed it out, else destroyed.
    static void Destroy(engine::GameObject& objectToDestroy);

    void listFields(engine::FieldList& fields) override;
    static void listClassFields(engine::FieldList& fields);
    void onCreated() override;

    // Whether the pool has this object out now.
    bool handedOut(const engine::GameObject& object) const;
};

}  // namespace commando
