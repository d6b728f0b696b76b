#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ferrovane::packer {

/// The settings file of the account that runs the packer, in a user folder, so that the game played from that
/// folder has every level open up to the one of that package ("level003.pkg"). Other settings in the file are
/// kept. The old file is read at once, so that one that cannot be read is refused, and left as it is, before
/// anything is written.
class OpenedLevels {
public:
    /// Throws a PackError when the old file cannot be read.
    OpenedLevels(const std::filesystem::path& userFolder, std::string_view package);

    /// Writes the file, and answers its path.
    std::filesystem::path write() const;

private:
    std::filesystem::path folder_;
    std::string name_;
    std::string text_;
};

} // namespace ferrovane::packer
