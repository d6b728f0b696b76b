#pragma once

#include "packer/model/mesh_builder.h"

#include <string>

namespace ferrovane::packer {

/// An SVG picture of the vehicle for a cell of the train table, in light greys for the game to tint.
/// It heads to the right, and leaves the cell's right end free for the state light and the station's dot.
std::string drawSideView(const MeshBuilder& vehicle);

} // namespace ferrovane::packer
