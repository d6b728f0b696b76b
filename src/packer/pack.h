#pragma once

#include "packer/data_root.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrovane::packer {

/// Turns a folder of sources into a data root. Throws a PackError at the first fault.
void packInto(const std::filesystem::path& sources, const DataRoot& root);

/// What a pack wrote.
struct PackSummary {
    /// The data root, with every link on its way resolved.
    std::filesystem::path root;
    std::size_t files = 0;
    /// In the order of the game's menu.
    std::vector<std::string> levels;
    /// Where the game finds every level open, when it was asked for.
    std::optional<std::filesystem::path> settings;
    /// What to say when the folder of the settings could not be synced to the disk.
    std::optional<std::string> settingsUnsynced;

    /// A few lines for the author.
    std::string text() const;
};

/// Packs the sources into a new folder, which then takes the data root's place whole. An existing folder is
/// replaced only while it holds nothing but what an earlier pack wrote there, as that pack's record lists it;
/// anything else is refused before a file is written. A pack that fails leaves the data root as it was, or
/// makes none. With a user folder, also writes a settings file there in which every level of the new data
/// root is open, once that data root is in place.
PackSummary pack(const std::filesystem::path& sources, const std::filesystem::path& dataRoot,
                 const std::optional<std::filesystem::path>& userFolder = std::nullopt);

} // namespace ferrovane::packer
