/*
 * Turns glTF binary files into models whose meshes sit on the graphics card, and keeps each under
 * its name. A first request runs from ModelCache::find() to readModelFile(), which walks the nodes
 * and has readPrimitive() and readFloats() unpack their triangles. find() then makes coarse
 * copies, merges models without named nodes, cuts terrain into tiles and uploads the result, and
 * that order matters. Through all these steps the list of loaded meshes and model.parts run side
 * by side: the same index means the same mesh in both. Nodes stay listed with parents before
 * children, which Model::placements() relies on.
 */
#include "app/window/model_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <system_error>
#include <tuple>
#include <utility>

#include "app/window/asset_folder.h"
#include "app/window/coarse_mesh.h"
#include "engine/core/log.h"

// The one place the glTF reader is compiled. Pictures inside model files are not used (textures come
// from the textures folder), so no picture decoder comes with it.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace commando::window {

namespace {

using engine::Vector3;

// Reads an accessor's elements as floats (normalised integers to 0..1); false when it does not
// fit its buffer or is of a kind no vertex attribute takes.
bool readFloats(const tinygltf::Model& file, int index, int wantComponents, std::vector<float>& out, int& components) {
    if (index < 0 || index >= static_cast<int>(file.accessors.size())) return false;
    const tinygltf::Accessor& accessor = file.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor, or one with no buffer view, has no plain run of bytes to read, so it is
    // refused here.
    if (accessor.sparse.isSparse || accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(file.bufferViews.size()))
        return false;
    const tinygltf::BufferView& view = file.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(file.buffers.size())) return false;
    const std::vector<unsigned char>& data = file.buffers[static_cast<std::size_t>(view.buffer)].data;
    components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    // A wantComponents of 0 takes any number. Asking for 4 also takes 3, which lets colours come
    // without alpha; components then tells the caller which of the two it got.
    if (components <= 0 || componentSize <= 0 || (wantComponents && components != wantComponents && !(wantComponents == 4 && components == 3)))
        return false;
    const std::size_t element = static_cast<std::size_t>(components * componentSize);
    // A byteStride of 0 means the elements are packed tightly. Float positions alone step by 12
    // bytes; interleaved with float normals they step by 24.
    const std::size_t stride = view.byteStride ? view.byteStride : element;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes with a
    // stride of 24 end at 24 * 2 + 12 = 60, not 72. The end is held against both the buffer and
    // the view. With a count of 0 the subtraction would wrap round, so that case skips the test
    // and gives an empty list.
    if (accessor.count > 0 && (start + stride * (accessor.count - 1) + element > data.size() || start + stride * (accessor.count - 1) + element > view.byteOffset + view.byteLength))
        return false;
    out.resize(accessor.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < accessor.count; ++i)
        for (int c = 0; c < components; ++c) {
            const unsigned char* p = data.data() + start + stride * i + static_cast<std::size_t>(c * componentSize);
            float v = 0;
            switch (accessor.componentType) {
                // The bytes are copied rather than read through a cast pointer, as nothing
                // promises that p is aligned for a float; the integer cases below do the same.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = static_cast<float>(*p) / (accessor.normalized ? 255.0f : 1.0f); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t u;
                    std::memcpy(&u, p, 2);
                    v = static_cast<float>(u) / (accessor.normalized ? 65535.0f : 1.0f);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t u;
                    std::memcpy(&u, p, 4);
                    v = static_cast<float>(u);
                    break;
                }
                // Signed integers end up here. A file whose normals are stored as signed bytes is
                // therefore refused as a whole, since readPrimitive() passes the failure on.
                default: return false;
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
        }
    return true;
}

// The triangles of one primitive; "" or what is wrong.
std::string readPrimitive(const tinygltf::Model& file, const tinygltf::Primitive& primitive, LoadedMesh& mesh) {
    // An unset mode (-1) counts as triangles, the default in glTF. Strips and fans are left out
    // too: the mesh stays empty, which is no error, and readModelFile() skips it.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return "";  // lines and points are left out
    // Gives -1 for an attribute the primitive lacks. readFloats() refuses -1, so missing positions
    // fail by themselves, while the optional attributes are tested for it first.
    auto attribute = [&](const char* name) {
        auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
    };
    std::vector<float> positions, normals, uvs, colors, indices;
    int components = 0, colorComponents = 0;
    if (!readFloats(file, attribute("POSITION"), 3, positions, components)) return "a mesh has no readable positions";
    const std::size_t count = positions.size() / 3;
    bool hasNormals = attribute("NORMAL") >= 0;
    // Each attribute must have one element per position, because vertex() below reads them all
    // with the same index and checks nothing.
    if (hasNormals && (!readFloats(file, attribute("NORMAL"), 3, normals, components) || normals.size() != count * 3))
        return "a mesh's normals do not match its positions";
    if (attribute("TEXCOORD_0") >= 0 && (!readFloats(file, attribute("TEXCOORD_0"), 2, uvs, components) || uvs.size() != count * 2))
        return "a mesh's texture coordinates do not match its positions";
    // The colours keep a component count of their own: vertex() needs it later, and by then
    // reading the indices has set components to 1.
    if (attribute("COLOR_0") >= 0 &&
        (!readFloats(file, attribute("COLOR_0"), 4, colors, colorComponents) || colors.size() != count * static_cast<std::size_t>(colorComponents)))
        return "a mesh's colours do not match its positions";
    std::vector<std::size_t> order;
    if (primitive.indices >= 0) {
        if (!readFloats(file, primitive.indices, 1, indices, components)) return "a mesh's indices are unreadable";
        for (float i : indices) {
            // With 24 vertices, index 23 passes and 24 fails the whole file. This is the check
            // that lets vertex() index the lists directly.
            if (i < 0 || static_cast<std::size_t>(i) >= count) return "a mesh's index points past its vertices";
            order.push_back(static_cast<std::size_t>(i));
        }
    } else {
        // Without indices the vertices are taken in file order, each three making a triangle.
        for (std::size_t i = 0; i < count; ++i) order.push_back(i);
    }
    // Builds a corner afresh for each index that names it, so a vertex shared by six triangles is
    // made six times. MeshBuffers::upload() folds equal corners together again. Attributes the
    // file lacks keep the defaults of MeshVertex.
    auto vertex = [&](std::size_t i) {
        MeshVertex v;
        v.position = {positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
        if (hasNormals) v.normal = {normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]};
        if (!uvs.empty()) v.uv = {uvs[i * 2], uvs[i * 2 + 1]};
        if (!colors.empty()) {
            const float* c = colors.data() + i * static_cast<std::size_t>(colorComponents);
            v.color = {c[0], c[1], c[2], colorComponents == 4 ? c[3] : 1.0f};
        }
        return v;
    };
    // One or two corners left over at the end are dropped: with 7 corners t takes 0 and 3, and
    // stops at 6 because 8 is past the end.
    for (std::size_t t = 0; t + 2 < order.size(); t += 3) {
        MeshVertex a = vertex(order[t]), b = vertex(order[t + 1]), c = vertex(order[t + 2]);
        if (!hasNormals) {
            // The face's own normal, so the corners' order decides which way it faces.
            Vector3 n = cross(b.position - a.position, c.position - a.position);
            float m = n.magnitude();
            // Corners that lie on one line give a cross product of no length, which cannot be
            // scaled to 1; such a triangle gets the up direction instead of a division by zero.
            n = m > 1e-12f ? n * (1 / m) : Vector3::up();
            a.normal = b.normal = c.normal = n;
        }
        appendFacing(mesh.vertices, a, b, c);
    }
    // A primitive with no material keeps the white tint and counts as opaque.
    if (primitive.material >= 0 && primitive.material < static_cast<int>(file.materials.size())) {
        const tinygltf::Material& material = file.materials[static_cast<std::size_t>(primitive.material)];
        const std::vector<double>& f = material.pbrMetallicRoughness.baseColorFactor;
        // The file's colour is linear; everything else here (materials, textures, the light) is in
        // display colours, so it is turned back into one: else a dark grey gun draws black.
        auto display = [](double linear) {
            const double c = std::clamp(linear, 0.0, 1.0);
            // This is the sRGB curve, a straight line near black and a power above it. A linear
            // 0.05 becomes about 1.055 * 0.287 - 0.055 = 0.25, five times as bright a number. The
            // clamp before it keeps the result within 0 to 1.
            return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
        };
        // Alpha is how much the surface covers, not an amount of light, so it does not go through
        // the curve.
        if (f.size() == 4) mesh.tint = {display(f[0]), display(f[1]), display(f[2]), static_cast<float>(f[3])};
        mesh.seeThrough = material.alphaMode == "BLEND";
    }
    return "";
}

}  // namespace

// Nodes are walked with a stack of their own instead of recursion. When a problem is returned,
// model and meshes may already be partly filled, so the caller has to drop both, as find() does.
std::string readModelFile(const std::filesystem::path& file, Model& model, std::vector<LoadedMesh>& meshes) {
    tinygltf::TinyGLTF reader;
    tinygltf::Model gltf;
    std::string error, warning;
    // Pictures inside the file are skipped rather than decoded.
    reader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; },
                          nullptr);
    if (!reader.LoadBinaryFromFile(&gltf, &error, &warning, file.string())) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return "is not a readable glTF binary file" + (error.empty() ? std::string() : " (" + error + ")");
    }
    // A node is in the model once, under the first parent that names it, from the default scene's roots.
    std::vector<int> roots;
    // A file that names no default scene uses its first one. If that does not exist either, all
    // nodes are offered as roots, and seen drops those already reached through a parent.
    int sceneIndex = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (sceneIndex < static_cast<int>(gltf.scenes.size())) roots = gltf.scenes[static_cast<std::size_t>(sceneIndex)].nodes;
    else
        for (int i = 0; i < static_cast<int>(gltf.nodes.size()); ++i) roots.push_back(i);
    std::vector<bool> seen(gltf.nodes.size(), false);
    std::vector<std::pair<int, int>> pending;  // node index in the file, parent index in the model
    // The stack gives back the last entry first, so roots go on in reverse to come off in file
    // order: for roots 0 and 5, 5 is pushed, then 0, and 0 is read first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) pending.push_back({*it, -1});
    while (!pending.empty()) {
        auto [index, parent] = pending.back();
        pending.pop_back();
        if (index < 0 || index >= static_cast<int>(gltf.nodes.size())) return "a node points past the file's nodes";
        // Besides keeping a node from appearing twice, this ends the walk in a file where a node
        // lists one of its own ancestors as a child.
        if (seen[static_cast<std::size_t>(index)]) continue;
        seen[static_cast<std::size_t>(index)] = true;
        const tinygltf::Node& source = gltf.nodes[static_cast<std::size_t>(index)];
        Model::Node node;
        node.name = source.name;
        node.parent = parent;
        // glTF lists a matrix column by column, the same order in which appendInstance() hands m
        // to the vertex attributes, so the numbers are copied straight across.
        if (source.matrix.size() == 16) {
            Matrix4 m;
            for (std::size_t i = 0; i < 16; ++i) m.m[i] = static_cast<float>(source.matrix[i]);
            node.matrix = m;
        }
        if (source.translation.size() == 3)
            node.translation = {static_cast<float>(source.translation[0]), static_cast<float>(source.translation[1]),
                                static_cast<float>(source.translation[2])};
        if (source.rotation.size() == 4)
            node.rotation = {static_cast<float>(source.rotation[0]), static_cast<float>(source.rotation[1]),
                             static_cast<float>(source.rotation[2]), static_cast<float>(source.rotation[3])};
        if (source.scale.size() == 3)
            node.scale = {static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]), static_cast<float>(source.scale[2])};
        // A mesh that two nodes use is read once for each of them, so every part belongs to
        // exactly one node.
        if (source.mesh >= 0) {
            if (source.mesh >= static_cast<int>(gltf.meshes.size())) return "a node points past the file's meshes";
            for (const tinygltf::Primitive& primitive : gltf.meshes[static_cast<std::size_t>(source.mesh)].primitives) {
                LoadedMesh mesh;
                std::string problem = readPrimitive(gltf, primitive, mesh);
                if (!problem.empty()) return problem;
                // Skipping comes before anything is added, so that model.parts and meshes stay
                // level.
                if (mesh.vertices.empty()) continue;
                node.parts.push_back(static_cast<int>(model.parts.size()));
                Model::Part part;
                part.tint = mesh.tint;
                // A base colour with alpha below 1 makes the part see-through even when the
                // material does not ask for blending.
                part.seeThrough = mesh.seeThrough || mesh.tint.a < 1;
                model.parts.push_back(std::move(part));
                meshes.push_back(std::move(mesh));
            }
        }
        // The index is taken before the node is added and handed to its children as their parent,
        // so a parent's index is always lower than its child's.
        const int self = static_cast<int>(model.nodes.size());
        model.nodes.push_back(std::move(node));
        for (auto it = source.children.rbegin(); it != source.children.rend(); ++it) pending.push_back({*it, self});
    }
    if (model.parts.empty()) return "holds no triangles";
    std::vector<Matrix4> rest = model.placements(Matrix4{}, nullptr);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        // One named node is enough to make find() keep the nodes apart instead of merging them.
        model.named = model.named || !model.nodes[i].name.empty();
        for (int part : model.nodes[i].parts)
            for (const MeshVertex& v : meshes[static_cast<std::size_t>(part)].vertices)
                model.radius = std::max(model.radius, rest[i].transformPoint(v.position).magnitude());
    }
    // Posed limbs reach a little further than they do at rest.
    model.radius *= 1.25f;
    return "";
}

// A single pass is enough because each parent stands before its children. The result has one
// matrix per node, in the order of nodes.
std::vector<Matrix4> Model::placements(const Matrix4& object, const ModelPose* pose) const {
    std::vector<Matrix4> out;
    out.reserve(nodes.size());
    for (const Node& node : nodes) {
        Matrix4 local;
        // A node given as a matrix ignores the pose, though it still follows a posed parent
        // through above.
        if (node.matrix) {
            local = *node.matrix;
        } else {
            engine::Quaternion turn = node.rotation;
            if (pose && !node.name.empty())
                if (auto found = pose->find(node.name); found != pose->end()) turn = turn * found->second;
            local = Matrix4::placement(node.translation, turn, node.scale);
        }
        // The parent's entry in out already holds all that lies above it. For an arm under hips
        // under the object, the arm gets out[hips] * local, which is object * hips * arm.
        const Matrix4& above = node.parent >= 0 ? out[static_cast<std::size_t>(node.parent)] : object;
        out.push_back(above * local);
    }
    return out;
}

namespace {

// Cells on each side of a part's box for its coarse copy.
constexpr int coarseCells = 3;

// The middle of the vertices' box and how far from it they reach.
std::pair<engine::Vector3, float> bounds(const std::vector<MeshVertex>& vertices) {
    // front() may not be called on an empty list.
    if (vertices.empty()) return {{}, 0.0f};
    engine::Vector3 low = vertices.front().position, high = low;
    for (const MeshVertex& v : vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
    }
    const engine::Vector3 centre = (low + high) * 0.5f;
    // The reach is measured to the furthest vertex rather than taken as half the box's diagonal,
    // which can be much larger. Six points at 1 along each axis, both ways, give a radius of 1,
    // where the diagonal would give 1.73.
    float radius = 0;
    for (const MeshVertex& v : vertices) radius = std::max(radius, (v.position - centre).magnitude());
    return {centre, radius};
}

// A model that no pose turns is drawn as one mesh (two when some of it is see-through): each
// part's triangles placed where their node holds them and its tint laid into their colours, so that
// a hut of a dozen parts costs one draw a frame instead of a dozen.
void mergeStillParts(Model& model, std::vector<LoadedMesh>& meshes) {
    const std::vector<Matrix4> rest = model.placements(Matrix4{}, nullptr);
    // The first holds the opaque triangles, the second the see-through ones. They stay apart
    // because seeThrough is a flag of a whole part.
    LoadedMesh merged[2];
    // The coarse copy merges the parts' coarse triangles, a part without them in full.
    bool coarser = false;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        // Normals need columns of their own: under an uneven scale, the matrix that places the
        // positions would tilt them off their surfaces.
        const std::array<engine::Vector3, 3> normals = normalColumns(rest[i]);
        for (int index : model.nodes[i].parts) {
            const Model::Part& part = model.parts[static_cast<std::size_t>(index)];
            LoadedMesh& into = merged[part.seeThrough ? 1 : 0];
            const LoadedMesh& from = meshes[static_cast<std::size_t>(index)];
            coarser = coarser || !from.coarse.empty();
            auto add = [&](const std::vector<MeshVertex>& vertices, std::vector<MeshVertex>& out) {
                for (MeshVertex v : vertices) {
                    v.position = rest[i].transformPoint(v.position);
                    const engine::Vector3 n = normals[0] * v.normal.x + normals[1] * v.normal.y + normals[2] * v.normal.z;
                    // A normal that comes out with almost no length cannot be scaled to 1, so the
                    // vertex keeps the one it had.
                    if (n.magnitude() > 1e-8f) v.normal = n * (1.0f / n.magnitude());
                    v.color = {v.color.r * part.tint.r, v.color.g * part.tint.g, v.color.b * part.tint.b, v.color.a * part.tint.a};
                    out.push_back(v);
                }
            };
            add(from.vertices, into.vertices);
            // Each part goes into the coarse copy in some form, or it would vanish at a distance.
            // A wall of 200 triangles with 40 coarse ones and a door of 12 with none give 212 in
            // full and 52 coarse.
            add(from.coarse.empty() ? from.vertices : from.coarse, into.coarse);
        }
    }
    Model::Node root;
    std::vector<Model::Part> parts;
    std::vector<LoadedMesh> kept;
    for (int seeThrough = 0; seeThrough < 2; ++seeThrough) {
        if (merged[seeThrough].vertices.empty()) continue;
        // If no part had coarse triangles, the coarse list is just a second copy of the full one.
        // Clearing it keeps find() from uploading the same mesh twice.
        if (!coarser) merged[seeThrough].coarse.clear();
        Model::Part part;
        // The tint of the new part is left white, since the vertex colours already carry the tints
        // of the old parts.
        part.seeThrough = seeThrough == 1;
        root.parts.push_back(static_cast<int>(parts.size()));
        parts.push_back(std::move(part));
        kept.push_back(std::move(merged[seeThrough]));
    }
    // The vertices now lie in the model's own space, so a single node with the default placement
    // replaces all the old ones; keeping those would place the triangles twice.
    model.nodes = {std::move(root)};
    model.parts = std::move(parts);
    meshes = std::move(kept);
}
// Splits each mesh into tiles x tiles pieces by where its triangles lie across and along, each
// piece a part of its own on the same node.
void cutIntoTiles(Model& model, std::vector<LoadedMesh>& meshes) {
    constexpr int tiles = 6;
    std::vector<LoadedMesh> pieces;
    std::vector<Model::Part> parts;
    // For each old part, the numbers of the pieces it became. The nodes still hold old numbers
    // until the loop at the end swaps them.
    std::vector<std::vector<int>> renumbered(meshes.size());
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const std::vector<MeshVertex>& vertices = meshes[m].vertices;
        // Plain locals, not a structured binding: the browser build's compiler cannot capture one.
        const auto box = bounds(vertices);
        const engine::Vector3 centre = box.first;
        const float radius = box.second;
        std::vector<LoadedMesh> cut(tiles * tiles);
        for (std::size_t t = 0; t + 2 < vertices.size(); t += 3) {
            // A triangle goes whole to the tile that holds its middle and is never split, so a
            // piece can reach past its tile's edge. find() measures the real bounds of each piece
            // afterwards.
            const engine::Vector3 middle = (vertices[t].position + vertices[t + 1].position + vertices[t + 2].position) * (1.0f / 3);
            auto cell = [&](float at, float mid) {
                // Maps mid - radius to mid + radius onto 0 to 5. With mid 0 and radius 60, a
                // middle at 10 gives 70 / 120 * 6 = 3.5, so cell 3. One right at 60 can reach 6,
                // which the clamp brings back to 5. The small addend avoids dividing by zero when
                // the radius is 0.
                return std::clamp(static_cast<int>((at - mid + radius) / (2 * radius + 1e-6f) * tiles), 0, tiles - 1);
            };
            // The cell across picks the row and the cell along picks the place in it: cells 3 and
            // 2 give piece 3 * 6 + 2 = 20.
            LoadedMesh& piece = cut[static_cast<std::size_t>(cell(middle.x, centre.x) * tiles + cell(middle.z, centre.z))];
            piece.vertices.insert(piece.vertices.end(), vertices.begin() + static_cast<std::ptrdiff_t>(t),
                                  vertices.begin() + static_cast<std::ptrdiff_t>(t + 3));
        }
        for (LoadedMesh& piece : cut) {
            // Tiles without triangles get no part, so a mesh becomes at most 36 pieces and often
            // fewer.
            if (piece.vertices.empty()) continue;
            piece.tint = meshes[m].tint;
            piece.seeThrough = meshes[m].seeThrough;
            renumbered[m].push_back(static_cast<int>(pieces.size()));
            Model::Part part;
            part.tint = model.parts[m].tint;
            part.seeThrough = model.parts[m].seeThrough;
            parts.push_back(std::move(part));
            pieces.push_back(std::move(piece));
        }
    }
    for (Model::Node& node : model.nodes) {
        std::vector<int> now;
        // A node that held part 1 now lists all the pieces of part 1. They stay under the same
        // placement, so nothing moves.
        for (int part : node.parts) now.insert(now.end(), renumbered[static_cast<std::size_t>(part)].begin(), renumbered[static_cast<std::size_t>(part)].end());
        node.parts = std::move(now);
    }
    model.parts = std::move(parts);
    meshes = std::move(pieces);
}

}  // namespace

ModelCache::~ModelCache() {
    // MeshBuffers has no destructor that frees its OpenGL objects, so they are released here,
    // while the context must still be current.
    forEachMesh([](MeshBuffers& mesh) { mesh.release(); });
}

std::optional<std::filesystem::path> ModelCache::findFolder() { return findAssetFolder("models"); }

const Model* ModelCache::find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto found = loaded_.find(name);
    // A name that failed before is found here too, with a null model, so its file is not tried
    // again and its error is logged once.
    if (found != loaded_.end()) return found->second.get();
    // Without a folder the path serves only the error message.
    const std::filesystem::path file = folder_ ? *folder_ / assetFileName(name, ".glb") : std::filesystem::path("models") / assetFileName(name, ".glb");
    auto model = std::make_unique<Model>();
    std::vector<LoadedMesh> meshes;
    std::error_code error;
    // exists() is given an error code so that it does not throw; a file that cannot be checked
    // counts as missing.
    std::string problem = folder_ && std::filesystem::exists(file, error) ? readModelFile(file, *model, meshes) : "is missing";
    if (!problem.empty()) {
        engine::logError("model file " + file.string() + " " + problem + "; what names \"" + name + "\" is drawn as its primitive");
        model.reset();
    } else {
        // A terrain is the ground: it takes the sun's shadows per pixel like the ground plane, and is
        // cut into tiles so that what lies behind the camera or past the fog is left out.
        const bool ground = name.rfind("terrain", 0) == 0;
        // Coarse copies come before merging, which gathers them part by part. Ground gets none,
        // and cutIntoTiles() would not carry them over.
        if (!ground)
            for (LoadedMesh& mesh : meshes) mesh.coarse = coarseMesh(mesh.vertices, coarseCells);
        // Merging comes before cutting; the other way round it would join the tiles into one mesh
        // again. Models with a named node are left alone, as a pose may have to turn their parts
        // separately.
        if (!model->named) mergeStillParts(*model, meshes);
        if (ground) cutIntoTiles(*model, meshes);
        // Merging and cutting each replace both lists together, so an index still means the same
        // mesh in meshes and in model->parts.
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            Model::Part& part = model->parts[i];
            part.mesh = std::make_unique<MeshBuffers>();
            part.mesh->upload(meshes[i].vertices);
            part.mesh->groundLike = ground;
            if (!meshes[i].coarse.empty()) {
                part.coarse = std::make_unique<MeshBuffers>();
                part.coarse->upload(meshes[i].coarse);
            }
            // Measured on the full triangles, in the space of the part's node, so a caller has to
            // apply the node's placement to the centre.
            std::tie(part.centre, part.radius) = bounds(meshes[i].vertices);
        }
    }
    // A failure is stored as well, as a null pointer. The returned pointer stays good while the
    // cache lives: the map owns each model through a unique_ptr, so adding further names does not
    // move it.
    return (loaded_[name] = std::move(model)).get();
}

void ModelCache::forEachMesh(const std::function<void(MeshBuffers&)>& visit) {
    for (auto& [name, model] : loaded_)
        if (model)
            for (Model::Part& part : model->parts) {
                // mesh needs no check, because find() gives every part one before the model is
                // stored; the coarse copy is optional.
                visit(*part.mesh);
                if (part.coarse) visit(*part.coarse);
            }
}

}  // namespace commando::window
