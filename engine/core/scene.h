#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// A loaded scene: its objects' roots, in creation order.
class Scene {
public:
    Scene(World& world, std::string name, int buildIndex) : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    // A new root object of this scene (or a child of parent).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    World& world() const { return world_; }

private:
    friend class World;
    friend class GameObject;
    World& world_;
    std::string name_;
    int buildIndex_;
    std::vector<GameObject*> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// An asynchronous load: progress rises to 0.9 over a few frames; done once the scene replaced the old one.
// A load requested before this one was carried out replaces it: this operation then reads superseded
// and finishes (progress 1, done) together with the load that replaced it, so a progress bar waiting
// on it never hangs. A replacing request for an unknown scene is refused and changes nothing.
struct LoadOperation {
    float progress = 0;
    bool isDone = false;
    bool superseded = false;
};

// The scenes of the build, by name and build index, and the loading of them.
class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    void add(std::string name, int buildIndex, SceneBuilder build);
    bool has(std::string_view name) const { return entryByName(name) != nullptr; }
    bool has(int buildIndex) const { return entryByIndex(buildIndex) != nullptr; }
    int sceneCount() const { return static_cast<int>(entries_.size()); }

    // Loads at the end of the frame, replacing the active scene; an unknown scene is an error line.
    void load(std::string_view name);
    void load(int buildIndex);
    // A later request (of either kind) replaces a pending one; see LoadOperation for how the replaced
    // operation ends.
    std::shared_ptr<LoadOperation> loadAsync(std::string_view name);
    std::shared_ptr<LoadOperation> loadAsync(int buildIndex);
    // Replaces the active scene right away (for start-up and tests).
    void openNow(std::string_view name);
    void openNow(int buildIndex);

    Scene& active() const { return *active_; }
    // Objects kept across loads live here.
    Scene& survivors() const { return *survivors_; }
    // Names of the scenes loaded so far, in order (for tests and the runner).
    const std::vector<std::string>& history() const { return history_; }

    // End of frame: advance asynchronous loads; replace the scene when one is due.
    void endOfFrame();

private:
    friend class World;
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder build;
    };
    struct Pending {
        const Entry* entry = nullptr;
        std::shared_ptr<LoadOperation> operation;
        // Operations of earlier requests this one replaced: they finish with it.
        std::vector<std::shared_ptr<LoadOperation>> superseded;
    };
    const Entry* entryByName(std::string_view name) const;
    const Entry* entryByIndex(int buildIndex) const;
    void request(const Entry* entry, std::shared_ptr<LoadOperation> operation, std::string_view asked);
    void replace(const Entry& entry);

    World& world_;
    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    Pending pending_;
    std::vector<std::string> history_;
};

// The running app's scenes, for game code.
SceneManager& scenes();
void loadScene(std::string_view name);
void loadScene(int buildIndex);
std::shared_ptr<LoadOperation> loadSceneAsync(std::string_view name);
std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex);
Scene& activeScene();

}  // namespace engine
