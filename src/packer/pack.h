#pragma once

#include "packer/data_root.h"

namespace ferrovane::packer {

/// Turns a folder of sources into a data root. Throws a PackError at the first fault.
void pack(const std::filesystem::path& sources, const DataRoot& root);

} // namespace ferrovane::packer
