/*
 * Fills a mesh with subsets that share ownership of their geometry and material, and measures it
 * by joining the boxes of its geometry.
 */
#include "engine/scene/mesh.h"

namespace ferrovane::engine {

void Subset::setGeometry(GeometryBuffer* geometry)
{
    // Needs a buffer already owned by a shared_ptr; otherwise this throws.
    geometry_ = geometry ? static_cast<Geometry*>(geometry)->shared_from_this() : nullptr;
}

void Subset::setMaterial(Material* material)
{
    material_ = material ? static_cast<MaterialObject*>(material)->shared_from_this() : nullptr;
}

Subset* MeshObject::makeSubsets(int count, int /*detailLevel*/, int /*options*/)
{
    const int first = subsetCount();
    for (int i = 0; i < count; ++i)
        subsets_.push_back(std::make_unique<Subset>());
    // New subsets go behind the existing ones: with 2 present, the result is subset 2. A count of
    // 0 gives null.
    return subset(first);
}

void MeshObject::setState(MeshState state)
{
    // Being drawn is a separate matter and stays unchanged.
    flags.picked = flags.collides = flags.castsShadow = state != MeshState::Intangible;
}

BoundingBox MeshObject::boundingBox() const
{
    BoundingBox box;
    for (const auto& subset : subsets_)
        if (const Geometry* geometry = subset->geometry())
            extendBox(box, geometry->box());
    return box;
}

Subset* MeshObject::subset(int index, int /*detailLevel*/)
{
    return index >= 0 && index < subsetCount() ? subsets_[index].get() : nullptr;
}

} // namespace ferrovane::engine
