#include "base/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

namespace ferrovane {

namespace {

/// How far the clocks of the file system and of the processes may be taken to disagree.
constexpr double kClockSlackSeconds = 1.0;

double seconds(const timespec& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// When the process started, in seconds since the machine did; nothing when that cannot be told.
std::optional<double> startOf(pid_t process) noexcept
{
    std::array<char, 32> path{};
    constexpr std::string_view kFolder = "/proc/";
    constexpr std::string_view kFile = "/stat";
    char* end = std::copy(kFolder.begin(), kFolder.end(), path.begin());
    end = std::to_chars(end, path.end() - kFile.size() - 1, process).ptr;
    std::copy(kFile.begin(), kFile.end(), end);

    // The start lies well inside the first kilobyte: the fields before it are numbers, and the command's
    // name, the second field, is at most 16 bytes long.
    std::array<char, 1024> bytes{};
    const int descriptor = ::open(path.data(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    const ssize_t size = ::read(descriptor, bytes.data(), bytes.size());
    ::close(descriptor);
    if (size <= 0)
        return std::nullopt;
    const std::string_view line(bytes.data(), static_cast<std::size_t>(size));
    // The command's name may hold blanks and brackets, so the fields after it are counted from its last ')'.
    // They begin with the third; the start is the twenty-second.
    std::size_t at = line.rfind(')');
    if (at == std::string_view::npos)
        return std::nullopt;
    for (int field = 2; field < 22 && at != std::string_view::npos; ++field)
        at = line.find(' ', at + 1);
    if (at == std::string_view::npos)
        return std::nullopt;
    unsigned long long ticks = 0;
    if (std::from_chars(line.data() + at + 1, line.data() + line.size(), ticks).ec != std::errc())
        return std::nullopt;
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

} // namespace

bool mayStillRun(pid_t owner, const timespec& lastChanged) noexcept
{
    if (::kill(owner, 0) != 0 && errno == ESRCH)
        return false;
    const std::optional<double> started = startOf(owner);
    timespec now{};
    timespec sinceStart{};
    if (!started || ::clock_gettime(CLOCK_REALTIME, &now) != 0 ||
        ::clock_gettime(CLOCK_BOOTTIME, &sinceStart) != 0)
        return true;
    // A start that lies ahead says only that the clocks disagree.
    if (*started > seconds(sinceStart) + kClockSlackSeconds)
        return true;
    const double changed = seconds(lastChanged) - (seconds(now) - seconds(sinceStart));
    return *started < changed + kClockSlackSeconds;
}

} // namespace ferrovane
