#pragma once

#include "packer/data_root.h"

#include <string>
#include <vector>

namespace ferrovane::packer {

/// Packs the sources' levels/ folder. Each NAME.toml with its NAME.dat and NAME.sc becomes a package, a
/// signed track definition, a picture, an overview map and its lines of pkg_infos.dat.
void packLevels(const std::filesystem::path& sources, const DataRoot& root);

/// The names of the sources' levels in the order of the game's menu, the intro left out. Throws a PackError
/// for a level that the menu would never reach.
std::vector<std::string> menuLevels(const std::filesystem::path& sources);

} // namespace ferrovane::packer
