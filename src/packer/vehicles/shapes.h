#pragma once

#include "packer/model/mesh_builder.h"
#include "packer/toml_value.h"

namespace ferrovane::packer {

/// Swaps a vehicle's left and right.
inline constexpr Matrix4 kOtherSide = makeBasisMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, -1});

/// The colour that a table's "colour" names in the palette.
Colour32 paintOf(const TomlValue& table, const TomlValue& palette);

/// One of a vehicle's `parts`, with its copies. docs/vehicles.md lists the shapes.
MeshBuilder buildPart(const TomlValue& part, const TomlValue& palette);

} // namespace ferrovane::packer
