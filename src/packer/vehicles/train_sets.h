#pragma once

#include "packer/data_root.h"

namespace ferrovane::packer {

/// Signs train_subs.cfg and each wagons/SET/NAME.cfg. The models vehicles/SET/NAME.toml become
/// trains_SET.pkg and the locomotives' pictures in the train table.
void packTrainSets(const std::filesystem::path& sources, const DataRoot& root);

} // namespace ferrovane::packer
