#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

// A file system whose folders refuse to be synced, as some do; files are synced as always.
extern "C" [[gnu::visibility("default")]] int fsync(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}
