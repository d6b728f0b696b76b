#include "packer/folder_replacement.h"

#include "packer/pack_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ferrovane::packer {

namespace fs = std::filesystem;

namespace {

/// A name beside the place that no other run of the packer uses at the same time.
fs::path besidePlace(const fs::path& place, std::string_view purpose)
{
    return place.parent_path() /
           ("." + place.filename().string() + "." + std::string(purpose) + "-" + std::to_string(getpid()));
}

[[noreturn]] void fail(const fs::path& path, std::string_view what)
{
    throw PackError({path}, std::string(what) + ": " + std::strerror(errno));
}

} // namespace

fs::path FolderReplacement::resolve(const fs::path& place)
{
    fs::path resolved = fs::weakly_canonical(fs::absolute(place)).lexically_normal();
    return resolved.has_filename() ? resolved : resolved.parent_path();
}

FolderReplacement::FolderReplacement(const fs::path& place)
    : place_(resolve(place)), draft_(besidePlace(place_, "new"))
{
    std::error_code error;
    if (fs::exists(fs::symlink_status(place_)) && !fs::is_directory(place_))
        throw PackError({place}, "is no folder");
    for (fs::path folder = place_.parent_path(); !fs::exists(fs::symlink_status(folder));
         folder = folder.parent_path())
        madeOnTheWay_ = folder;
    if (!fs::create_directories(place_.parent_path(), error) && error)
        throw PackError({place_.parent_path()}, "cannot be made: " + error.message());
    // A draft of an earlier run that was killed has this name only if it had the same process number.
    fs::remove_all(draft_, error);
    if (!fs::create_directory(draft_, error))
        throw PackError({draft_}, "cannot be made: " + error.message());
    // The data root keeps who may read it.
    if (fs::is_directory(place_))
        fs::permissions(draft_, fs::status(place_).permissions(), error);
}

FolderReplacement::~FolderReplacement()
{
    std::error_code ignored;
    if (committed_)
        return;
    fs::remove_all(draft_, ignored);
    if (!madeOnTheWay_.empty())
        fs::remove_all(madeOnTheWay_, ignored);
}

void FolderReplacement::commit()
{
    if (!fs::exists(fs::symlink_status(place_))) {
        if (std::rename(draft_.c_str(), place_.c_str()) != 0)
            fail(place_, "cannot be put in place");
        committed_ = true;
        return;
    }
    // Swapping the two in one step leaves no moment without a data root.
    const fs::path old = besidePlace(place_, "old");
    if (renameat2(AT_FDCWD, draft_.c_str(), AT_FDCWD, place_.c_str(), RENAME_EXCHANGE) == 0) {
        committed_ = true;
        std::error_code ignored;
        fs::remove_all(draft_, ignored);
        return;
    }
    // A file system that cannot swap: the old one steps aside first, and comes back if the new one fails.
    if (std::rename(place_.c_str(), old.c_str()) != 0)
        fail(place_, "cannot be replaced");
    if (std::rename(draft_.c_str(), place_.c_str()) != 0) {
        const int reason = errno;
        std::rename(old.c_str(), place_.c_str());
        errno = reason;
        fail(place_, "cannot be replaced");
    }
    committed_ = true;
    std::error_code ignored;
    fs::remove_all(old, ignored);
}

} // namespace ferrovane::packer
