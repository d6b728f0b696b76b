#include "base/user_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ferrovane {

UserFolderLock::UserFolderLock(const std::filesystem::path& folder)
{
    // Closed on exec, so that no program started from here goes on holding the folder after the game.
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int result = descriptor_ < 0 ? -1 : 0;
    if (descriptor_ >= 0) {
        do
            result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
    }
    if (result == 0)
        return;
    inUse_ = errno == EWOULDBLOCK;
    if (!inUse_)
        fault_ = std::strerror(errno);
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
}

UserFolderLock::UserFolderLock(UserFolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), inUse_(other.inUse_), fault_(std::move(other.fault_))
{
}

UserFolderLock::~UserFolderLock()
{
    // Closing the last descriptor of the folder lets it go.
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

} // namespace ferrovane
