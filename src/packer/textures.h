#pragma once

#include "packer/data_root.h"

namespace ferrovane::packer {

/// Draws each textures/NAME.svg as the texture NAME. textures/variants.toml lists those that make several
/// textures, restyled or cut up. A file whose name begins with "_" only holds parts for others to use.
void packTextures(const std::filesystem::path& sources, const DataRoot& root);

} // namespace ferrovane::packer
