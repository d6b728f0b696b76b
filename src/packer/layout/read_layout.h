#pragma once

#include "packer/layout/layout.h"
#include "packer/toml_value.h"

namespace ferrovane::packer {

/// Throws a PackError for what is not well written, and for track that the game could not run trains on.
Layout readLayout(const TomlValue& source);

} // namespace ferrovane::packer
