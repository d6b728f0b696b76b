#pragma once

#include "packer/data_root.h"

namespace ferrovane::packer {

/// Merges the .txt files of each folder strings/LANGUAGE into ui_strings_LANGUAGE.dat. Their lines are
/// "key=value"; blank ones and those that begin with # are left out. A key may stand only once.
void packStrings(const std::filesystem::path& sources, const DataRoot& root);

/// Each uipresets/NAME.cfg, whose lines follow the same rules, as the UTF-16 file of that name.
void packPresets(const std::filesystem::path& sources, const DataRoot& root);

/// keys.sc, the script of default key bindings.
void packKeyScript(const std::filesystem::path& sources, const DataRoot& root);

} // namespace ferrovane::packer
