#include "base/file_draft.h"

#include "base/player_files.h"
#include "base/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

namespace ferrovane {

namespace fs = std::filesystem;

namespace {

/// A new file at that path, opened for writing. A file or a link that is already there, such as a draft that
/// a killed run left behind, is removed first and never written through. The file is made with the
/// permissions that it is to keep, and until then readable by its owner alone.
std::FILE* makeAnew(const std::string& path, std::optional<FilePermissions> kept)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return nullptr;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  kept ? S_IRUSR | S_IWUSR : 0666);
    if (descriptor < 0)
        return nullptr;
    std::FILE* file = kept && !givePermissions(descriptor, *kept) ? nullptr : ::fdopen(descriptor, "wb");
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(path.c_str());
        errno = error;
    }
    return file;
}

/// Whether an entry of the folder is a draft of the file that no running program is writing: one of a
/// program that was killed, or of an older game, which named its drafts NAME.new.
bool isDeadDraft(int folder, const char* entry, std::string_view file) noexcept
{
    const std::optional<pid_t> owner = draftOwner(entry, file);
    if (!owner || *owner == ::getpid())
        return false;
    if (*owner == 0)
        return true;
    struct stat status {};
    return ::fstatat(folder, entry, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           !mayStillRun(*owner, status.st_mtim);
}

/// So that drafts of killed programs do not pile up beside a file. Nothing here allocates: it runs after the
/// file was saved, when memory may have run out.
void removeDeadDrafts(const std::string& folder, std::string_view file) noexcept
{
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries))
        if (isDeadDraft(::dirfd(entries), entry->d_name, file))
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    ::closedir(entries);
}

/// Whether an account other than this one, and other than the system's, may change what is in the folder.
bool othersMayWrite(const fs::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return true;
    const bool ownedByOthers = status.st_uid != ::geteuid() && status.st_uid != 0;
    const bool othersInGroup = (status.st_mode & S_IWGRP) != 0 && status.st_gid != ::getegid();
    return ownedByOthers || othersInGroup || (status.st_mode & S_IWOTH) != 0;
}

} // namespace

bool givePermissions(int descriptor, const FilePermissions& kept) noexcept
{
    struct stat made {};
    mode_t mode = kept.mode;
    if (::fstat(descriptor, &made) != 0)
        return false;
    if (made.st_gid != kept.group && ::fchown(descriptor, static_cast<uid_t>(-1), kept.group) != 0)
        mode &= ~S_IRWXG;
    return ::fchmod(descriptor, mode) == 0;
}

SavePlace savePlace(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return {.path = path};
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return {.refusal = std::strerror(errno)};
    const fs::path target(resolved.get());
    if (othersMayWrite(target.parent_path()))
        return {.refusal = "it links to '" + target.string() +
                           "', in a folder that another account can write; it stays as it is"};
    return {.path = target.string()};
}

bool syncFolder(const std::string& folder) noexcept
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return synced;
}

FileDraft::FileDraft(const std::string& path)
    : path_(path), draftPath_(draftName(path)), folder_(fs::path(path).parent_path().string()),
      name_(fs::path(path).filename().string())
{
    struct stat old {};
    std::optional<FilePermissions> kept;
    if (::stat(path_.c_str(), &old) == 0)
        kept = FilePermissions{.mode = old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO), .group = old.st_gid};
    draft_ = makeAnew(draftPath_, kept);
    check(draft_ != nullptr);
}

FileDraft::~FileDraft()
{
    if (draft_) {
        std::fclose(draft_);
        std::remove(draftPath_.c_str());
    }
}

void FileDraft::write(std::span<const std::byte> bytes)
{
    check(draft_ && (bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, draft_) == 1));
}

int FileDraft::flush()
{
    check(draft_ && std::fflush(draft_) == 0 && ::fsync(::fileno(draft_)) == 0);
    return fault_;
}

int FileDraft::replace()
{
    if (!draft_)
        return fault_;
    flush();
    check(std::fclose(std::exchange(draft_, nullptr)) == 0);
    if (fault_ == 0)
        check(std::rename(draftPath_.c_str(), path_.c_str()) == 0);
    if (fault_ == 0)
        removeDeadDrafts(folder_, name_);
    else
        std::remove(draftPath_.c_str());
    return fault_;
}

void FileDraft::check(bool succeeded)
{
    if (!succeeded && fault_ == 0)
        fault_ = errno != 0 ? errno : EIO;
}

} // namespace ferrovane
