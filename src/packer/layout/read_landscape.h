#pragma once

#include "packer/layout/layout.h"
#include "packer/toml_value.h"

namespace ferrovane::packer {

/// From a layout's `landscape` table.
Landscape readLandscape(const TomlValue& table);

} // namespace ferrovane::packer
