// Preloaded into a program, this stands in for a disk that fails under a file: every read of the file that
// FAILING_READS_OF names (the end of its path) fails with an input/output error once its first bytes have
// come, as a bad sector would fail it in the middle.

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isFailing(int descriptor)
{
    const char* failing = std::getenv("FAILING_READS_OF");
    if (!failing || lseek(descriptor, 0, SEEK_CUR) <= 0)
        return false;
    std::array<char, 4096> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path.data(), path.size());
    return length > 0 && std::string_view(path.data(), static_cast<std::size_t>(length)).ends_with(failing);
}

} // namespace

extern "C" [[gnu::visibility("default")]] ssize_t read(int descriptor, void* buffer, std::size_t size)
{
    static const auto systemRead =
        reinterpret_cast<ssize_t (*)(int, void*, std::size_t)>(dlsym(RTLD_NEXT, "read"));
    if (isFailing(descriptor)) {
        errno = EIO;
        return -1;
    }
    return systemRead(descriptor, buffer, size);
}
