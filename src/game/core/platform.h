#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferrovane {

// All that the module asks of the operating system in a way of the system's own, but for the account's
// name, which the packer shares (base/player_files.h).

/// What a search for files found, and why the folder could not be read whole, if it could not.
struct FileList {
    std::vector<std::string> names;
    std::string fault;
};

/// The names, without their folder and in no particular order, of the files that match a path whose last
/// part holds wildcards. Folders are left out.
FileList listFiles(std::string_view pattern);

} // namespace ferrovane
