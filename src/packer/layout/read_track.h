#pragma once

#include "packer/layout/layout.h"
#include "packer/toml_value.h"

namespace ferrovane::packer {

/// Lays the portals, points and lines of a layout's `track` list.
void readTrack(const TomlValue& list, Layout& layout);

} // namespace ferrovane::packer
