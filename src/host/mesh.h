#pragma once

#include "base/bounding_box.h"
#include "host/material.h"

namespace ferrovane {

enum class GeometryFormat : int { IndexedTriangles = 3 };

/// The bits of a buffer's channel mask.
enum GeometryChannel : unsigned {
    kPositionChannel = 1,   ///< a Vec4 a vertex
    kColourChannel = 32,    ///< a Colour32 a vertex, white until written
    kTexCoordChannel = 128, ///< a Vec2 a vertex; (0, 0) is the picture's top left
};
inline constexpr unsigned kTexturedChannels = kPositionChannel | kColourChannel | kTexCoordChannel;

/// Vertices and triangles. Where an operation answers an int, a negative one is a failure.
class GeometryBuffer : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::GeometryBuffer;
    /// As many as 16-bit indices can name. A buffer refuses to hold more.
    static constexpr int kMaxVertices = 65536;

    /// Fails until the buffer has been created.
    virtual int status() const = 0;
    /// Keeps what fits, and allocates only to grow past its largest size so far. A failure changes nothing.
    virtual int resize(int vertexCount, int triangleCount) = 0;
    virtual int create(GeometryFormat format, unsigned channels, int vertexCount, int triangleCount) = 0;
    /// Commits what was written through the locks. With null the host measures the box itself.
    virtual void setBounds(const BoundingBox* box) = 0;
    /// The pointer holds until the buffer changes its size; no unlock follows.
    virtual int lock(GeometryChannel channel, void*& data) = 0;
    /// Three indices a triangle.
    virtual int lockIndices(std::uint16_t*& indices) = 0;
    /// A hint that the geometry will not be rewritten.
    virtual void setFlag(bool unchanging) = 0;
    /// Adds the source's triangles, unless together they would have too many vertices.
    virtual void append(const GeometryBuffer& source, bool updateBounds) = 0;

    // The locks with their types; null when the lock fails.
    Vec4* lockPositions() { return lockAs<Vec4>(kPositionChannel); }
    Colour32* lockColours() { return lockAs<Colour32>(kColourChannel); }
    Vec2* lockTexCoords() { return lockAs<Vec2>(kTexCoordChannel); }
    std::uint16_t* lockIndices()
    {
        std::uint16_t* indices = nullptr;
        return lockIndices(indices) >= 0 ? indices : nullptr;
    }

private:
    template <typename T>
    T* lockAs(GeometryChannel channel)
    {
        void* data = nullptr;
        return lock(channel, data) >= 0 ? static_cast<T*>(data) : nullptr;
    }
};

enum class SubsetOption : int { Marker = 2 /**< no part of the scenery: it casts no shadow */ };

/// One geometry buffer drawn with one material. Either may be shared with other subsets, or null.
class MeshSubset {
public:
    virtual void setGeometry(GeometryBuffer* geometry) = 0;
    virtual void setMaterial(Material* material) = 0;
    virtual void setOption(SubsetOption option) = 0;
    virtual GeometryBuffer* geometry() const = 0;
    /// The material, to be read or cloned.
    virtual const Material* sharedMaterial() const = 0;
    /// The material, to be changed for all who share it.
    virtual Material* material() const = 0;

protected:
    ~MeshSubset() = default;
};

enum class MeshState : int { Intangible = 0 /**< passed over by HostEngine::pick and queryScene */ };

/// The detail level that some operations take is always 0: a mesh has one.
class Mesh : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::Mesh;

    /// Adds empty subsets and answers the first of them.
    virtual MeshSubset* makeSubsets(int count = 1, int detailLevel = 0, int flags = 0) = 0;
    virtual void setState(MeshState state) = 0;
    /// In the mesh's own frame.
    virtual BoundingBox boundingBox() const = 0;
    virtual int subsetCount(int detailLevel = 0) const = 0;
    /// Null when there is no such subset.
    virtual MeshSubset* subset(int index, int detailLevel = 0) = 0;
    /// A mesh that is not drawn is still picked and collided with.
    virtual void setDrawn(bool drawn) = 0;
    virtual bool isDrawn() const = 0;
    /// Drops every subset.
    virtual void reset(int detailLevel = 0) = 0;
};

} // namespace ferrovane
