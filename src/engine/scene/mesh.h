/*
 * Models a mesh as a list of subsets, each pairing a geometry buffer with a material, along with
 * flags for its part in the scene. The mesh alone owns its subsets and hands out bare pointers to
 * them, which reset leaves dangling.
 */
#pragma once

#include "engine/scene/geometry.h"
#include "engine/scene/material.h"

namespace ferrovane::engine {

/// Keeps its buffer and its material alive, also after the registry has been told to destroy them.
class Subset final : public MeshSubset {
public:
    void setGeometry(GeometryBuffer* geometry) override;
    void setMaterial(Material* material) override;
    // Any other option takes the mark away again.
    void setOption(SubsetOption option) override { isMarker_ = option == SubsetOption::Marker; }
    Geometry* geometry() const override { return geometry_.get(); }
    const MaterialObject* sharedMaterial() const override { return material_.get(); }
    MaterialObject* material() const override { return material_.get(); }

    bool isMarker() const { return isMarker_; }

private:
    std::shared_ptr<Geometry> geometry_;
    std::shared_ptr<MaterialObject> material_;
    bool isMarker_ = false;
};

// setDrawn touches only the first flag and setState the next three together, so a mesh that is not
// drawn can still be picked or collide.
struct MeshFlags {
    bool drawn = true;
    bool picked = true;
    bool collides = true;
    bool castsShadow = true;
    /// Small scenery, which may drop out with distance.
    bool isDetail = false;
};

class MeshObject final : public Mesh {
public:
    Subset* makeSubsets(int count = 1, int detailLevel = 0, int options = 0) override;
    void setState(MeshState state) override;
    BoundingBox boundingBox() const override;
    // Detail levels are ignored throughout: one list serves them all.
    int subsetCount(int /*detailLevel*/ = 0) const override { return static_cast<int>(subsets_.size()); }
    Subset* subset(int index, int detailLevel = 0) override;
    void setDrawn(bool drawn) override { flags.drawn = drawn; }
    bool isDrawn() const override { return flags.drawn; }
    // The flags survive this; only the subsets go.
    void reset(int /*detailLevel*/ = 0) override { subsets_.clear(); }

    const std::vector<std::unique_ptr<Subset>>& subsets() const { return subsets_; }

    MeshFlags flags;

private:
    // Held by pointer, so that a Subset keeps its address while the list grows.
    std::vector<std::unique_ptr<Subset>> subsets_;
};

} // namespace ferrovane::engine
