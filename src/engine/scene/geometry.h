#pragma once

#include "engine/scene/triangle_tree.h"
#include "host/mesh.h"

#include <memory>
#include <optional>

namespace ferrovane::engine {

/// A channel is either empty or as long as the positions.
struct Vertices {
    std::vector<Vec4> positions;
    std::vector<Vec3> normals; ///< only from a package
    std::vector<Colour32> colours;
    std::vector<Vec2> texCoords;
    std::vector<std::uint16_t> indices;
};

class Geometry final : public GeometryBuffer, public std::enable_shared_from_this<Geometry> {
public:
    using GeometryBuffer::lockIndices;
    int status() const override { return channels_ != 0 ? kSuccess : kFailure; }
    int resize(int vertexCount, int triangleCount) override;
    int create(GeometryFormat format, unsigned channels, int vertexCount, int triangleCount) override;
    void setBounds(const BoundingBox* box) override;
    int lock(GeometryChannel channel, void*& data) override;
    int lockIndices(std::uint16_t*& indices) override;
    void setFlag(bool unchanging) override { unchanging_ = unchanging; }
    void append(const GeometryBuffer& source, bool updateBounds) override;

    /// Creates the buffer ready filled.
    void assign(Vertices vertices);

    /// The module may have written anything here: indices out of range, positions that are not finite.
    const Vertices& vertices() const { return vertices_; }
    bool isUnchanging() const { return unchanging_; }
    /// Grows whenever the buffer is sized or committed.
    std::uint64_t revision() const { return revision_; }
    const BoundingBox& box() const;
    const TriangleTree& tree() const;

private:
    static constexpr int kSuccess = 0;
    static constexpr int kFailure = -1;

    void markChanged();

    Vertices vertices_;
    unsigned channels_ = 0;
    bool unchanging_ = false;
    std::uint64_t revision_ = 0;
    // Worked out when first needed after a change.
    mutable std::optional<BoundingBox> box_;
    mutable std::optional<TriangleTree> tree_;
};

} // namespace ferrovane::engine
