#pragma once

#include "base/file_draft.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane::packer {

/// The settings file of the account that runs the packer, in a user folder, so that the game played from that
/// folder has every level open up to the one of that package ("level003.pkg"). Other settings in the file are
/// kept. The old file is read at once, so that one that cannot be read is refused, and left as it is, before
/// anything is written. The new one is saved as the game saves it: it keeps the old one's mode and group, a
/// link stays a link to a file that is replaced whole, and a half-written file never takes the old one's
/// place.
class OpenedLevels {
public:
    /// Throws a PackError when the old file cannot be read.
    OpenedLevels(const std::filesystem::path& userFolder, std::string_view package);
    /// Takes away what was written for a file that did not take its place.
    ~OpenedLevels();
    OpenedLevels(const OpenedLevels&) = delete;
    OpenedLevels& operator=(const OpenedLevels&) = delete;

    /// Writes the new file beside the old one, whole and on the disk, so that a folder that cannot take it is
    /// found while nothing else has changed. Throws a PackError when it cannot be written.
    void prepare();
    /// Puts the file that prepare wrote in the old one's place, and answers its path. Throws a PackError when
    /// it cannot be put there.
    std::filesystem::path write();
    /// What to say when the folder of the new file could not be synced to the disk.
    const std::optional<std::string>& unsynced() const { return unsynced_; }

private:
    std::filesystem::path file_;
    std::string text_;
    std::unique_ptr<FileDraft> draft_;
    /// Made for the new file, from the outermost; they go again if it never takes its place.
    std::vector<std::filesystem::path> madeFolders_;
    std::optional<std::string> unsynced_;
};

} // namespace ferrovane::packer
