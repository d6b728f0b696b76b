#pragma once

#include "packer/data_root.h"

namespace ferrovane::packer {

/// Each table of the files in sounds/ is the recipe of the sound file that it is named after, a .wav or an
/// .ogg. The recipes share the instruments of sounds/instruments.toml.
void packSounds(const std::filesystem::path& sources, const DataRoot& root);

} // namespace ferrovane::packer
