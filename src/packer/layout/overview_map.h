#pragma once

#include "packer/layout/level_scene.h"

namespace ferrovane::packer {

/// The width and height of the area that the map shows round the origin: the board, widened to the map's
/// shape.
Vec2 mapExtent(const Layout& layout);

/// The overview map as an SVG document, with north at the top. The game adds the markers.
std::string drawOverviewMap(const Level& level);

} // namespace ferrovane::packer
