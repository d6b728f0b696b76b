#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ferrovane {

// These read through the operating system, not the host. Their paths begin with dataRoot, and one that
// leads out of it counts as a file that cannot be opened.

/// The CRC-32 of the file from the offset on; 0 when it cannot be opened.
std::uint32_t crc32File(const std::string& path, std::size_t offset);

/// Whether the file's header matches its base name and its contents.
bool checkDataFileSignature(const std::string& path);

/// Logs that the file is corrupt, and ends the module.
void reportCorruptDataFile(const std::string& path);

struct ScanOptions {
    bool recursive = false;
    /// Whether a corrupt file is reported, or only left out.
    bool report = false;
};

/// Appends the CRC-32 of each ".dat" and ".cfg" file of the folder whose header matches it, in the order of
/// their names.
void scanDataFiles(const std::string& folder, std::vector<std::uint32_t>& checksums, ScanOptions options);

/// One number for the whole set of signed files; it travels with every score.
std::uint32_t computeDataFingerprint();

} // namespace ferrovane
