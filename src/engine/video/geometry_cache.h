#pragma once

#include "engine/scene/geometry.h"
#include "engine/video/gl.h"

#include <unordered_map>

namespace ferrovane::engine {

/// The graphics card's copies of the geometry buffers that have been drawn.
class GeometryCache {
public:
    /// Brought up to date, and without the triangles that cannot be drawn.
    const gl::Triangles& trianglesOf(const Geometry& geometry, bool needsNormals);
    /// Frees the copies of buffers that are gone.
    void sweep();

private:
    struct Copy {
        std::weak_ptr<const Geometry> source;
        std::uint64_t revision = 0;
        bool hasNormals = false;
        gl::Triangles triangles;
    };

    void readVertices(const Vertices& source);
    void addFaceNormals();

    std::unordered_map<const Geometry*, Copy> copies_;
    // What is being uploaded.
    std::vector<gl::Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

/// A vertex of the buffer, with the defaults of the channels that it lacks.
gl::Vertex vertexAt(const Vertices& source, std::size_t index);

/// Appends the indices, raised by `offset`, of each triangle whose corners exist and are finite.
void appendSoundTriangles(const Vertices& source, std::size_t offset, std::vector<std::uint32_t>& indices);

} // namespace ferrovane::engine
