/*
 * Lists the files of one folder whose names match a pattern.
 */
#include "game/core/platform.h"

#include "base/path.h"

#include <boost/filesystem/directory.hpp>
#include <boost/filesystem/operations.hpp>
#include <fnmatch.h>

namespace ferrovane {

FileList listFiles(std::string_view pattern)
{
    namespace fs = boost::filesystem;
    const std::string wildcards(baseName(pattern));
    const std::string folder(pattern.substr(0, pattern.size() - wildcards.size()));

    FileList found;
    boost::system::error_code error;
    // With an error code nothing is thrown for an unreadable folder, and names found before a
    // failed step stay in the list.
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        boost::system::error_code ignored;
        if (fnmatch(wildcards.c_str(), name.c_str(), 0) == 0 && !fs::is_directory(entry->path(), ignored))
            found.names.push_back(std::move(name));
    }
    if (error)
        found.fault = error.message();
    return found;
}

} // namespace ferrovane
