#pragma once

#include "packer/data_root.h"

namespace ferrovane::packer {

/// Packs the sources' levels/ folder. Each NAME.toml with its NAME.dat and NAME.sc becomes a package, a
/// signed track definition, a picture, an overview map and its lines of pkg_infos.dat.
void packLevels(const std::filesystem::path& sources, const DataRoot& root);

} // namespace ferrovane::packer
