/*
 * Turns geometry buffers into vertices and indices for the graphics card and uploads them again
 * only when they have changed. On a miss, trianglesOf converts the buffer into two scratch vectors
 * shared by all copies, adds face normals if they are needed and lacking, and uploads the result.
 * Entries are keyed by address and hold a weak pointer, which tells a living buffer from a new one
 * at the same address.
 */
#include "engine/video/geometry_cache.h"

#include <bit>

namespace ferrovane::engine {
namespace {

// Each part of the unit vector is scaled to -127..127, so 1 becomes 127 and -1 becomes -127. The
// fourth byte fills the value up to 32 bits, which addFaceNormals relies on for its key.
std::array<std::int8_t, 4> packNormal(Vec3 direction)
{
    const auto pack = [](float x) {
        return static_cast<std::int8_t>(std::lrint(clampFloat(x, -1, 1) * 127));
    };
    const Vec3 unit = normalizeVec3(direction);
    return {pack(unit.x), pack(unit.y), pack(unit.z), 0};
}

} // namespace

gl::Vertex vertexAt(const Vertices& source, std::size_t index)
{
    gl::Vertex vertex{source.positions[index].xyz()};
    if (!source.normals.empty())
        vertex.normal = packNormal(source.normals[index]);
    if (!source.colours.empty())
        vertex.colour = source.colours[index];
    if (!source.texCoords.empty())
        vertex.texCoord = source.texCoords[index];
    return vertex;
}

// An incomplete group at the end is ignored: of 7 indices, the first 6 are read. The index is
// checked against the positions before the position itself is looked at.
void appendSoundTriangles(const Vertices& source, std::size_t offset, std::vector<std::uint32_t>& indices)
{
    const auto isSound = [&source](std::size_t index) {
        return index < source.positions.size() && isFinite(source.positions[index].xyz());
    };
    for (std::size_t first = 0; first + 3 <= source.indices.size(); first += 3)
        if (const auto corners = std::span(source.indices).subspan(first, 3);
            std::ranges::all_of(corners, isSound))
            for (const std::uint16_t corner : corners)
                indices.push_back(static_cast<std::uint32_t>(offset + corner));
}

const gl::Triangles& GeometryCache::trianglesOf(const Geometry& geometry, bool needsNormals)
{
    Copy& copy = copies_[&geometry];
    // A new entry has an expired source and so is always filled. A copy with normals also serves a
    // caller that needs none, but not the other way round.
    if (!copy.source.expired() && copy.revision == geometry.revision() && (copy.hasNormals || !needsNormals))
        return copy.triangles;

    readVertices(geometry.vertices());
    if (needsNormals && geometry.vertices().normals.empty())
        addFaceNormals();
    copy.triangles.upload(vertices_, indices_, geometry.isUnchanging() ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    copy.source = geometry.weak_from_this();
    copy.revision = geometry.revision();
    copy.hasNormals = needsNormals;
    return copy.triangles;
}

void GeometryCache::sweep()
{
    std::erase_if(copies_, [](const auto& entry) { return entry.second.source.expired(); });
}

void GeometryCache::readVertices(const Vertices& source)
{
    vertices_.clear();
    for (std::size_t i = 0; i < source.positions.size(); ++i)
        vertices_.push_back(vertexAt(source, i));
    indices_.clear();
    appendSoundTriangles(source, 0, indices_);
}

// A vertex is split only between faces that point different ways.
void GeometryCache::addFaceNormals()
{
    std::vector<gl::Vertex> split;
    std::unordered_map<std::uint64_t, std::uint32_t> places;
    for (std::size_t first = 0; first < indices_.size(); first += 3) {
        const auto corners = std::span(indices_).subspan(first, 3);
        const Vec3 origin = vertices_[corners[0]].position;
        const auto normal = packNormal(
            cross(vertices_[corners[1]].position - origin, vertices_[corners[2]].position - origin));
        for (std::uint32_t& corner : corners) {
            // The old index fills the upper half and the packed normal the lower, so triangles of
            // one flat side share their corners. A cube of 8 corners ends up with 24 vertices,
            // three for each corner.
            const std::uint64_t key = std::uint64_t{corner} << 32 | std::bit_cast<std::uint32_t>(normal);
            const auto [place, isNew] = places.try_emplace(key, split.size());
            if (isNew)
                split.emplace_back(vertices_[corner]).normal = normal;
            // This rewrites indices_ in place. Later triangles still hold old indices, so
            // vertices_ must stay as it is until the loop is done.
            corner = place->second;
        }
    }
    vertices_ = std::move(split);
}

} // namespace ferrovane::engine
