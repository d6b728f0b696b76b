/*
 * Stores vertex channels and triangle indices, and derives a bounding box and a triangle tree from
 * them on demand. Sizing, filling and setBounds go through markChanged, which raises the revision
 * and drops both derived values. Writing through a locked pointer is not noticed by itself, so
 * setBounds has to follow it.
 */
#include "engine/scene/geometry.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

constexpr int kMaxTriangles = 1 << 20;

bool isPossibleSize(int vertexCount, int triangleCount)
{
    // Limiting the triangles also keeps triangleCount * 3 within an int when the indices are
    // sized.
    return vertexCount >= 0 && vertexCount <= GeometryBuffer::kMaxVertices && triangleCount >= 0 &&
           triangleCount <= kMaxTriangles;
}

/// Copies as much of a channel as both buffers have.
template <typename T>
void copyChannel(const std::vector<T>& from, std::vector<T>& to, std::size_t offset)
{
    // A channel the target lacks is skipped. One that only the source lacks copies nothing, and
    // the new entries keep the values resize gave them.
    if (!to.empty())
        std::ranges::copy(from, to.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

int Geometry::create(GeometryFormat /*format*/, unsigned channels, int vertexCount, int triangleCount)
{
    if (!(channels & kPositionChannel) || !isPossibleSize(vertexCount, triangleCount))
        return kFailure;
    // Emptied first, so that nothing of an earlier buffer survives, normals included: resize never
    // starts that channel.
    vertices_ = {};
    // Set before resize, which fails while there are no channels and sizes the colours and texture
    // coordinates by these bits.
    channels_ = channels;
    return resize(vertexCount, triangleCount);
}

int Geometry::resize(int vertexCount, int triangleCount)
{
    if (status() < 0 || !isPossibleSize(vertexCount, triangleCount))
        return kFailure;
    vertices_.positions.resize(vertexCount);
    // Normals have no channel bit, so being non-empty is what marks them as present. Sizing to 0
    // vertices therefore loses them for good.
    vertices_.normals.resize(vertices_.normals.empty() ? 0 : vertexCount, kUp);
    // The fill value goes only to added entries; those already there keep their colours.
    vertices_.colours.resize(channels_ & kColourChannel ? vertexCount : 0, kWhite);
    vertices_.texCoords.resize(channels_ & kTexCoordChannel ? vertexCount : 0);
    vertices_.indices.resize(triangleCount * 3);
    markChanged();
    return kSuccess;
}

void Geometry::assign(Vertices vertices)
{
    vertices_ = std::move(vertices);
    // The bits are derived from the filled vectors, so that lock and later resizes agree with the
    // data.
    channels_ = kPositionChannel;
    if (!vertices_.colours.empty())
        channels_ |= kColourChannel;
    if (!vertices_.texCoords.empty())
        channels_ |= kTexCoordChannel;
    unchanging_ = true;
    markChanged();
}

void Geometry::setBounds(const BoundingBox* box)
{
    // Comes before the box is stored, because it clears box_. With a null box the next call of
    // box() measures the positions.
    markChanged();
    if (box)
        box_ = *box;
}

int Geometry::lock(GeometryChannel channel, void*& data)
{
    if (!(channels_ & channel))
        return kFailure;
    // The pointer leads straight into the vector, so a later resize may leave it dangling.
    if (channel == kPositionChannel)
        data = vertices_.positions.data();
    else if (channel == kColourChannel)
        data = vertices_.colours.data();
    else
        data = vertices_.texCoords.data();
    return kSuccess;
}

int Geometry::lockIndices(std::uint16_t*& indices)
{
    indices = vertices_.indices.data();
    return status();
}

// The box is measured afresh after any change, so there is no keeping the old one.
void Geometry::append(const GeometryBuffer& source, bool /*updateBounds*/)
{
    const Vertices added = static_cast<const Geometry&>(source).vertices_; // a copy: it may be our own
    const std::size_t firstVertex = vertices_.positions.size();
    const std::size_t firstIndex = vertices_.indices.size();
    // A refused size leaves this buffer as it was. Otherwise the channels now have room for the
    // copies below.
    if (resize(static_cast<int>(firstVertex + added.positions.size()),
               static_cast<int>((firstIndex + added.indices.size()) / 3)) < 0)
        return;

    copyChannel(added.positions, vertices_.positions, firstVertex);
    copyChannel(added.normals, vertices_.normals, firstVertex);
    copyChannel(added.colours, vertices_.colours, firstVertex);
    copyChannel(added.texCoords, vertices_.texCoords, firstVertex);
    // The added triangles count from their own first vertex: behind 4 existing vertices, indices
    // 0, 1, 2 become 4, 5, 6.
    for (std::size_t i = 0; i < added.indices.size(); ++i)
        vertices_.indices[firstIndex + i] = static_cast<std::uint16_t>(added.indices[i] + firstVertex);
}

const BoundingBox& Geometry::box() const
{
    if (!box_) {
        box_ = BoundingBox{};
        for (const Vec4& position : vertices_.positions)
            if (isFinite(position.xyz()))
                extendBox(*box_, position.xyz());
    }
    return *box_;
}

const TriangleTree& Geometry::tree() const
{
    // The reference handed out holds only until the next change, which destroys the tree.
    if (!tree_)
        tree_.emplace(vertices_.positions, vertices_.indices);
    return *tree_;
}

void Geometry::markChanged()
{
    ++revision_;
    box_.reset();
    tree_.reset();
}

} // namespace ferrovane::engine
