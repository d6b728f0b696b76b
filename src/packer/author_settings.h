#pragma once

#include <filesystem>
#include <string_view>

namespace ferrovane::packer {

/// Writes into a user folder the settings file of the account that runs the packer, so that the game
/// played from that folder has every level open up to the one of that package ("level003.pkg"). Other
/// settings in the file are kept; one that cannot be read is left as it is, with a PackError. Answers the
/// file's path.
std::filesystem::path openLevelsUpTo(const std::filesystem::path& userFolder, std::string_view package);

} // namespace ferrovane::packer
