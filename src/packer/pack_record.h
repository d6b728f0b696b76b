#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane::packer {

/// The file in which a pack lists what it wrote into its data root: every file, with its size and checksum,
/// and every folder. A later pack replaces the folder only while it holds nothing else, so that no file of
/// the author's is lost, not even a packed file that the author changed.
inline constexpr std::string_view kPackRecordName = ".packed_files";

/// Writes the record of everything in and below the folder.
void writePackRecord(const std::filesystem::path& root);

/// Whether the folder holds a record that a pack wrote.
bool holdsPackRecord(const std::filesystem::path& folder);

/// An entry in or below a data root that is not as the record lists it.
struct UnpackedEntry {
    /// As an author reads it: "notes.txt", "drafts/" for a whole folder, "intro (a link)".
    std::string name;
    /// How it differs from what was packed there: " (changed since it was packed)"; empty when the pack
    /// wrote nothing of that kind there.
    std::string note;
    /// Why an entry that the record lists cannot be read, when that is what is wrong with it.
    std::string unreadable;

    std::string shown() const { return name + note; }
};

/// What in and below the folder is not as its record lists it, in the order of the names. Without a record,
/// that is every entry at the folder's top.
std::vector<UnpackedEntry> notPackedIn(const std::filesystem::path& folder);

} // namespace ferrovane::packer
