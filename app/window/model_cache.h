#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/matrix.h"
#include "app/window/mesh_buffers.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace commando::window {

// Extra turns of a model's named parts for one object, each on top of the part's own rotation
// about its joint (a soldier's "arm_r" raised to aim, "hips" tipped over when it falls).
using ModelPose = std::map<std::string, engine::Quaternion, std::less<>>;

// A model as read from its file: its parts (nodes) in an order where a parent comes before its
// children, each with its placement under its parent and the meshes it carries.
struct Model {
    struct Part {
        std::unique_ptr<MeshBuffers> mesh;
        std::unique_ptr<MeshBuffers> coarse;  // fewer triangles, for far off; none when it saves little
        engine::Color tint = engine::Color::white();  // the file's base colour of this mesh
        bool seeThrough = false;
        engine::Vector3 centre;  // the middle of its triangles in its node's space
        float radius = 0;        // how far from there they reach
    };
    struct Node {
        std::string name;
        int parent = -1;  // index in nodes; -1 under the object itself
        engine::Vector3 translation;
        engine::Quaternion rotation = engine::Quaternion::identity();
        engine::Vector3 scale = engine::Vector3::one();
        std::optional<Matrix4> matrix;  // a node given as a matrix is not posed
        std::vector<int> parts;         // indices in parts
    };
    std::vector<Node> nodes;
    std::vector<Part> parts;
    float radius = 0;    // how far from the origin its triangles reach at rest, with room for poses
    bool named = false;  // some node has a name a pose can turn

    // Each node's placement in the world under the object's placement, the pose's turns applied.
    std::vector<Matrix4> placements(const Matrix4& object, const ModelPose* pose) const;
};

// The game's models (glTF binary files) on the graphics card, by the names visuals give them: the
// model "hut" is hut.glb in the folder. Each file is read the first time its name is asked for; a
// missing or damaged one is told in one error line and that name draws its primitive from then
// on. Models named "terrain..." are ground: they take the sun's shadows per pixel. Needs a current
// OpenGL context.
class ModelCache {
public:
    // none: no models folder, so every name is missing.
    explicit ModelCache(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}
    ~ModelCache();
    ModelCache(const ModelCache&) = delete;
    ModelCache& operator=(const ModelCache&) = delete;

    // The models folder: assets/models beside the executable, else the source tree's.
    static std::optional<std::filesystem::path> findFolder();

    // The model of that name; none for an empty name or a missing or damaged file.
    const Model* find(const std::string& name);
    // Every model read so far, to walk their meshes.
    void forEachMesh(const std::function<void(MeshBuffers&)>& visit);

private:
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, std::unique_ptr<Model>> loaded_;  // none: the file failed
};

// Reads a glTF binary file into the triangles of each node's meshes (the vertices placed in the
// node's own space); "" or what is wrong with it. No graphics card needed.
struct LoadedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<MeshVertex> coarse;  // coarseMesh() of the vertices, or empty
    engine::Color tint = engine::Color::white();
    bool seeThrough = false;
};
std::string readModelFile(const std::filesystem::path& file, Model& model, std::vector<LoadedMesh>& meshes);

}  // namespace commando::window
