#pragma once

#include "packer/model/mesh_builder.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ferrovane::packer {

enum class NodeId : std::size_t {};
enum class MeshId : std::size_t {};

struct MeshFlags {
    bool drawn = true;
    bool picked = true;
    bool collides = true;
    bool shadow = true;
    /// Small scenery, which drops out with distance on the lower settings.
    bool detail = false;
};

struct Mesh {
    std::vector<Surface> surfaces;
    MeshFlags flags;
};

/// Looks along +Z.
struct Camera {
    float verticalFieldOfView = 45 * kRadiansPerDegree;
};

struct Light {
    Colour32 colour = kWhite;
    float intensity = 1;
    bool on = true;
};

struct SoundSource {};

/// A line through two points or more, in world space whatever is above its node.
struct Curve {
    std::vector<Vec3> points;
};

/// Places its node by unscaled poses that are evenly spaced over the period. The last leads back to the
/// first.
struct Motion {
    float period = 1;
    std::vector<Matrix4> keys;
};

/// In a stream, the handle of what a node carries. A plain NodeId is the handle of the node itself.
struct ObjectOf {
    NodeId node;
};

using StreamValue = std::variant<bool, std::int32_t, std::uint32_t, std::uint16_t, float, Vec4, std::string,
                                 NodeId, ObjectOf>;

/// An object of the game module, with the values that its class's descriptor reads.
struct ModuleObject {
    int classId = 0;
    std::vector<StreamValue> stream;
};

/// What a node carries. A matrix is a transform, which may turn and move but not scale.
using NodeContent = std::variant<Matrix4, MeshId, Camera, Light, SoundSource, Curve, Motion, ModuleObject>;

struct Node {
    std::string name;
    NodeContent content;
    std::vector<NodeId> children;
};

/// A scene as docs/packages.md describes it. `encodeGlb` turns it into a file.
class Package {
public:
    /// The parent of the top-level nodes. The game never sees it.
    static constexpr NodeId kRoot{0};

    /// Appends a child.
    NodeId add(NodeId parent, std::string name, NodeContent content = Matrix4{});
    /// Appends a child with a mesh of its own. Without triangles the node is a plain transform.
    NodeId add(NodeId parent, std::string name, const MeshBuilder& mesh, MeshFlags flags = {});
    /// A mesh, not empty, for several nodes to share.
    MeshId addMesh(const MeshBuilder& mesh, MeshFlags flags = {});
    /// For an object whose stream names nodes that come after its own.
    void setContent(NodeId node, NodeContent content);

    const Node& node(NodeId id) const { return nodes_.at(static_cast<std::size_t>(id)); }
    const Mesh& mesh(MeshId id) const { return meshes_.at(static_cast<std::size_t>(id)); }
    /// In the order of their ids.
    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Mesh>& meshes() const { return meshes_; }

private:
    std::vector<Node> nodes_{Node{"root"}};
    std::vector<Mesh> meshes_;
};

} // namespace ferrovane::packer
