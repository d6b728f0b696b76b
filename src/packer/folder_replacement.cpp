#include "packer/folder_replacement.h"

#include "base/process.h"
#include "packer/pack_error.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace ferrovane::packer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDraft = "new";
constexpr std::string_view kOld = "old";

/// The beginning of the names of the folders that packs make beside the place.
std::string workFolderPrefix(const fs::path& place, std::string_view purpose)
{
    return "." + place.filename().string() + "." + std::string(purpose) + "-";
}

/// A name beside the place that no other run of the packer uses at the same time.
fs::path besidePlace(const fs::path& place, std::string_view purpose)
{
    return place.parent_path() / (workFolderPrefix(place, purpose) + std::to_string(getpid()));
}

/// The process number in the name of a pack's work folder beside the place, ".NAME.new-PID" or
/// ".NAME.old-PID"; nothing for any other name.
std::optional<pid_t> workFolderOwner(const fs::path& place, const std::string& name)
{
    for (const std::string_view purpose : {kDraft, kOld}) {
        const std::string prefix = workFolderPrefix(place, purpose);
        if (!name.starts_with(prefix))
            continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        pid_t owner = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), owner);
        if (error == std::errc() && end == digits.data() + digits.size() && owner > 0 &&
            digits.find_first_not_of("0123456789") == std::string_view::npos)
            return owner;
    }
    return std::nullopt;
}

/// A killed pack leaves its work folder beside the place. Those of packs that no longer run go; nothing
/// else is touched, not a link or a file of such a name.
void removeLeftovers(const fs::path& place)
{
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (auto entry = fs::directory_iterator(place.parent_path(), error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::optional<pid_t> owner = workFolderOwner(place, entry->path().filename().string());
        struct stat status {};
        if (owner && lstat(entry->path().c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
            !mayStillRun(*owner, status.st_mtim))
            leftovers.push_back(entry->path());
    }
    for (const fs::path& leftover : leftovers)
        fs::remove_all(leftover, error);
}

/// Whether this account may add and remove entries in the folder.
bool isWritable(const fs::path& folder)
{
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

/// The new folder is made beside the old one, and the old one's files are removed after the swap, so every
/// folder on the way must take new entries and give up old ones. Checked before anything is made.
void checkWritable(const fs::path& shown, const fs::path& place)
{
    std::error_code error;
    const bool replaced = fs::is_directory(place, error);
    fs::path existing = place.parent_path();
    while (!fs::exists(existing, error) && !error)
        existing = existing.parent_path();
    if (!isWritable(existing))
        throw PackError({shown},
                        fmt::format("cannot be {}, since the folder '{}' cannot be written: {}",
                                    replaced ? "replaced" : "made", existing.string(), std::strerror(errno)));
    if (!replaced)
        return;
    if (!isWritable(place))
        throw PackError(
            {shown}, fmt::format("cannot be replaced, since it cannot be written: {}", std::strerror(errno)));
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(place, fs::directory_options::skip_permission_denied))
        if (fs::is_directory(entry.symlink_status()) && !isWritable(entry.path()))
            throw PackError(
                {shown}, fmt::format("cannot be replaced, since its folder '{}' cannot be written: {}",
                                     entry.path().lexically_relative(place).string(), std::strerror(errno)));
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
    : place_(resolve(place)), draft_(besidePlace(place_, kDraft))
{
    std::error_code error;
    if (fs::exists(fs::symlink_status(place_)) && !fs::is_directory(place_))
        throw PackError({place}, "is no folder");
    checkWritable(place, place_);
    for (fs::path folder = place_.parent_path(); !fs::exists(fs::symlink_status(folder));
         folder = folder.parent_path())
        madeOnTheWay_ = folder;
    if (!fs::create_directories(place_.parent_path(), error) && error)
        throw PackError({place_.parent_path()}, "cannot be made: " + error.message());
    removeLeftovers(place_);
    fs::remove_all(draft_, error);
    if (!fs::create_directory(draft_, error))
        throw PackError({draft_}, "cannot be made: " + error.message());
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
    // The data root keeps who may read it.
    std::error_code error;
    fs::permissions(draft_, fs::status(place_).permissions(), error);
    // Swapping the two in one step leaves no moment without a data root.
    if (renameat2(AT_FDCWD, draft_.c_str(), AT_FDCWD, place_.c_str(), RENAME_EXCHANGE) == 0) {
        committed_ = true;
        removeOld(draft_);
        return;
    }
    // A file system that cannot swap: the old one steps aside first, and comes back if the new one fails.
    const fs::path old = besidePlace(place_, kOld);
    if (std::rename(place_.c_str(), old.c_str()) != 0)
        fail(place_, "cannot be replaced");
    if (std::rename(draft_.c_str(), place_.c_str()) != 0) {
        const int reason = errno;
        std::rename(old.c_str(), place_.c_str());
        errno = reason;
        fail(place_, "cannot be replaced");
    }
    committed_ = true;
    removeOld(old);
}

void FolderReplacement::removeOld(const fs::path& old) const
{
    std::error_code error;
    fs::remove_all(old, error);
    if (error)
        throw PackError({place_},
                        fmt::format("is packed anew, but what was left of the old one in '{}' cannot "
                                    "be removed: {}",
                                    old.string(), error.message()));
}

} // namespace ferrovane::packer
