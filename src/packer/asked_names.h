#pragma once

#include "packer/data_root.h"

namespace ferrovane::packer {

/// Refuses a data root that lacks a texture or a sound that the game asks for by name, or that a wagon of
/// the sources names, and a tune that the game would never reach. The engine would only log what it
/// misses, and play on without it.
void checkAskedNames(const std::filesystem::path& sources, const DataRoot& root);

} // namespace ferrovane::packer
