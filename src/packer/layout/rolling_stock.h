#pragma once

#include "packer/vehicles/wagon_file.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ferrovane::packer {

/// The vehicles that each substitution name stands for.
using RollingStock = std::map<std::string, std::vector<WagonFile>, std::less<>>;

/// Those of the standard train set, from the sources' train_subs.cfg and wagon files.
RollingStock readRollingStock(const std::filesystem::path& sources);

} // namespace ferrovane::packer
