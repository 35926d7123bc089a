/*
 * Registers scene builders and switches the world from one scene to another. Load requests only
 * fill a single pending slot, which endOfFrame carries out later, while openNow skips the slot and
 * switches at once. Both paths end in replace, which swaps the active scene, unloads the old one
 * and builds the new one.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Asynchronous loads report this much more progress each frame until 0.9.
constexpr float asyncProgressPerFrame = 0.3f;
constexpr float asyncReadyProgress = 0.9f;
}  // namespace

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    return world_.createObjectIn(*this, std::move(name), parent);
}

void SceneManager::add(std::string name, int buildIndex, SceneBuilder build) {
    // Names and build indices both stay unique: adding "B" at 0 drops an earlier "A" at 0 as well
    // as an earlier "B" at 3.
    std::erase_if(entries_, [&](const Entry& e) { return e.name == name || e.buildIndex == buildIndex; });
    entries_.push_back(Entry{std::move(name), buildIndex, std::move(build)});
}

const SceneManager::Entry* SceneManager::entryByName(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::entryByIndex(int buildIndex) const {
    for (const Entry& e : entries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

void SceneManager::request(const Entry* entry, std::shared_ptr<LoadOperation> operation, std::string_view asked) {
    // An unknown scene leaves a request already pending untouched.
    if (!entry) {
        logError("Scene " + std::string(asked) + " is not in the build");
        return;
    }
    // A later request replaces one not yet carried out; the replaced operations finish with it.
    Pending next{entry, std::move(operation), std::move(pending_.superseded)};
    if (pending_.operation) {
        pending_.operation->superseded = true;
        // Async requests for A, B and then C leave C pending with the operations of A and B in its
        // list. A plain load has no operation to add.
        next.superseded.push_back(std::move(pending_.operation));
    }
    pending_ = std::move(next);
}

void SceneManager::load(std::string_view name) { request(entryByName(name), nullptr, name); }
void SceneManager::load(int buildIndex) { request(entryByIndex(buildIndex), nullptr, "#" + std::to_string(buildIndex)); }

std::shared_ptr<LoadOperation> SceneManager::loadAsync(std::string_view name) {
    auto operation = std::make_shared<LoadOperation>();
    request(entryByName(name), operation, name);
    return operation;
}

std::shared_ptr<LoadOperation> SceneManager::loadAsync(int buildIndex) {
    auto operation = std::make_shared<LoadOperation>();
    request(entryByIndex(buildIndex), operation, "#" + std::to_string(buildIndex));
    return operation;
}

void SceneManager::openNow(std::string_view name) {
    if (const Entry* entry = entryByName(name))
        replace(*entry);
    else
        logError("Scene " + std::string(name) + " is not in the build");
}

void SceneManager::openNow(int buildIndex) {
    if (const Entry* entry = entryByIndex(buildIndex))
        replace(*entry);
    else
        logError("Scene #" + std::to_string(buildIndex) + " is not in the build");
}

void SceneManager::endOfFrame() {
    if (!pending_.entry) return;
    // An operation starting at 0 reports 0.3, 0.6 and 0.9 on three calls, and the fourth switches
    // scenes. A plain load has no operation and switches on the first call.
    if (auto& operation = pending_.operation; operation && operation->progress < asyncReadyProgress) {
        operation->progress = std::min(asyncReadyProgress, operation->progress + asyncProgressPerFrame);
        return;
    }
    // The slot is emptied before the switch, because code run by replace may request another load;
    // clearing it afterwards would lose that request.
    Pending due = std::move(pending_);
    pending_ = {};
    replace(*due.entry);
    // The operations are marked done only after the build has returned, the superseded ones too,
    // although their own scenes were not opened.
    if (due.operation) due.superseded.push_back(due.operation);
    for (auto& operation : due.superseded) {
        operation->progress = 1.0f;
        operation->isDone = true;
    }
}

void SceneManager::replace(const Entry& entry) {
    // The builder may be replaced by a load requested while building; keep a copy.
    Entry chosen = entry;
    // The new scene is active before the old one unloads, so whatever the old scene's last hooks
    // create belongs to the new scene instead of one about to be freed.
    std::unique_ptr<Scene> leaving = std::move(active_);
    active_ = std::make_unique<Scene>(world_, chosen.name, chosen.buildIndex);
    // An active scene must already exist here, since the old one is dereferenced without a check.
    world_.unloadScene(*leaving);
    leaving.reset();
    history_.push_back(chosen.name);
    world_.buildScene(*active_, chosen.build);
    logInfo("Scene " + chosen.name + " loaded (build index " + std::to_string(chosen.buildIndex) + ")");
}

// The shorthands below look up the current world on each call.
SceneManager& scenes() { return World::current().scenes(); }
void loadScene(std::string_view name) { scenes().load(name); }
void loadScene(int buildIndex) { scenes().load(buildIndex); }
std::shared_ptr<LoadOperation> loadSceneAsync(std::string_view name) { return scenes().loadAsync(name); }
std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex) { return scenes().loadAsync(buildIndex); }
Scene& activeScene() { return scenes().active(); }

}  // namespace engine
