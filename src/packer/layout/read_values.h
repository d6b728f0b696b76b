#pragma once

#include "packer/layout/path.h"
#include "packer/toml_value.h"

namespace ferrovane::packer {

/// No length or coordinate of a layout is larger.
inline constexpr float kFarthest = 1000;

/// [x, z], on the ground.
Vec3 readPoint(const TomlValue& value);
/// [x, height, z].
Vec3 readPointInSpace(const TomlValue& value);
/// [x, z, heading], at the height of the rails. The heading is in degrees: 0 is east, 90 north.
Pose readPose(const TomlValue& value);
/// Small letters, digits and hyphens: the game gives other characters a meaning in the names of nodes.
std::string readName(const TomlValue& value);

} // namespace ferrovane::packer
