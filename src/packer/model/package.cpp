/*
 * Builds the scene in two vectors that only grow, so an id, being an index, keeps naming the same
 * entry.
 */
#include "packer/model/package.h"

namespace ferrovane::packer {

NodeId Package::add(NodeId parent, std::string name, NodeContent content)
{
    const NodeId id{nodes_.size()};
    // An unknown parent throws here, before the new node is appended.
    nodes_.at(static_cast<std::size_t>(parent)).children.push_back(id);
    nodes_.push_back({std::move(name), std::move(content)});
    return id;
}

NodeId Package::add(NodeId parent, std::string name, const MeshBuilder& mesh, MeshFlags flags)
{
    // Empty content is the variant's first alternative, a Matrix4, and no mesh is stored.
    return add(parent, std::move(name), mesh.isEmpty() ? NodeContent{} : addMesh(mesh, flags));
}

MeshId Package::addMesh(const MeshBuilder& mesh, MeshFlags flags)
{
    meshes_.push_back({mesh.surfaces(), flags});
    return MeshId{meshes_.size() - 1};
}

void Package::setContent(NodeId node, NodeContent content)
{
    nodes_.at(static_cast<std::size_t>(node)).content = std::move(content);
}

} // namespace ferrovane::packer
