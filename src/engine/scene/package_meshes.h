#pragma once

#include "engine/scene/glb.h"
#include "engine/scene/mesh.h"
#include "engine/scene/registry.h"

#include <map>

namespace ferrovane::engine {

/// A new object of a package's.
template <typename T>
T& createForPackage(Registry& registry)
{
    T* object = registry.create<T>(ObjectLayer::Level);
    if (!object)
        throw std::runtime_error("it holds too many objects");
    return *object;
}

/// Makes each of a package's meshes and materials once, however many share it.
class PackageMeshes {
public:
    PackageMeshes(const Glb& glb, Registry& registry) : glb_(glb), registry_(registry) {}

    MeshObject& mesh(const Json& index);

private:
    Geometry& makeGeometry(const Json& primitive);
    MaterialObject& material(const Json& primitive);

    const Glb& glb_;
    Registry& registry_;
    std::map<const Json*, MeshObject*> meshes_;
    std::map<const Json*, MaterialObject*> materials_;
};

} // namespace ferrovane::engine
