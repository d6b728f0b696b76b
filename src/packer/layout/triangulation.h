#pragma once

#include "base/vector.h"

#include <array>
#include <span>
#include <vector>

namespace ferrovane::packer {

using Facet = std::array<Vec3, 3>;

/// The Delaunay triangles of points on the map, each facing up. The first four points are the corners of a
/// rectangle, clockwise, that holds all the others; no two are at the same place.
std::vector<Facet> triangulate(std::span<const Vec3> points);

} // namespace ferrovane::packer
